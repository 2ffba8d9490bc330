// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/BaseConfigContent.h"

// The radio that becomes the duplicate or the complement of the recorded source:
// proposes the source's network with the role rule of the workflow and writes it
// with the base's Save To Device. Going on records the radio as a target. Created
// by CloneTargetConfigPage; owned by the wizard frame.
class CloneTargetConfigContent : public BaseConfigContent
{
    Q_OBJECT

public:
    CloneTargetConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                             QWidget *parent = nullptr);

    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    QString DeviceHtml() const { return m_deviceHtml; }
    // Whether a source was recorded, so that there is something to propose.
    bool HasProposal() const { return m_hasProposal; }

    static const char *const noSourceText;

protected:
    QString StatusHtml() override;

private:
    QString m_deviceHtml;
    bool m_hasProposal = false;
};
