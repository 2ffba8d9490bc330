// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class ControlContent;

// Wizard page "ControlPage". The main menu: the user chooses a workflow here.
// Created by WizardPageFactory; owned by the main window while current.
class ControlPage : public WizardPage
{
public:
    explicit ControlPage(NavigationContainer &container);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    QPointer<ControlContent> m_content;
};
