// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QString>

#include <string>

class BaseWizardPage;

// The wizard's navigation buttons as pages and contents see them, plus the
// position in the current workflow. Owned by the BaseWizardPage that hands it
// out through Navigator(); without a frame it only records the button states.
class PANEKIT_EXPORT NavigationContainer
{
public:
    explicit NavigationContainer(BaseWizardPage *frame = nullptr);
    virtual ~NavigationContainer() = default;
    NavigationContainer(const NavigationContainer &) = delete;
    NavigationContainer &operator=(const NavigationContainer &) = delete;

    void LeftEnabled(bool state);
    void RightEnabled(bool state);
    void ShowLeft();
    void HideLeft();
    // Same as HideLeft(); kept because pages use both spellings.
    void LeftHide();
    void ShowRight();
    void HideRight();
    void LeftLabel(const std::string &label);
    void RightLabel(const std::string &label);
    void EnableHome(bool state);

    bool IsLeftEnabled() const;
    bool IsRightEnabled() const;
    bool IsLeftShown() const;
    bool IsRightShown() const;
    bool IsHomeEnabled() const;
    QString LeftText() const;
    QString RightText() const;

    BaseWizardPage *Frame() const { return m_frame; }

    // Which workflow the user is in, and the step within it; pages read and write these directly.
    int workflow = 0;
    int workflowPos = 0;

private:
    // The frame owns this container, so it outlives it.
    BaseWizardPage *m_frame = nullptr;
    bool m_leftEnabled = false;
    bool m_rightEnabled = false;
    bool m_leftShown = false;
    bool m_rightShown = true;
    bool m_homeEnabled = false;
    QString m_leftText;
    QString m_rightText;
};
