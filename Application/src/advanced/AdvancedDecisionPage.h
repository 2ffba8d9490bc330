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
