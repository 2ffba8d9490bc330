// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class AdvancedDecisionContent;

// Wizard page "AdvancedDecisionPage". Menu of the advanced operations.
// Created by WizardPageFactory; owned by the main window while current.
class AdvancedDecisionPage : public WizardPage
{
public:
    // Forward conditions: the button chosen.
    enum Condition : std::int32_t {
        cdBackup = 0,   ///< top left, the back-up button
        cdRestore = 1,  ///< top right, the restore button
        cdAdvanced = 2, ///< bottom left, the advanced operations
        cdManual = 3,   ///< bottom right, the manual operations
    };

    explicit AdvancedDecisionPage(NavigationContainer &container);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    QPointer<AdvancedDecisionContent> m_content;
};
