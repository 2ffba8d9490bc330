// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class CloneTargetSetupContent;
class DevicesFound;

// Wizard page "CloneTargetSetupPage". Asks for the target radio of a clone to be connected.
// Created by WizardPageFactory; owned by the main window while current.
class CloneTargetSetupPage : public WizardPage
{
public:
    CloneTargetSetupPage(NavigationContainer &container, bool flag, DevicesFound *found);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    bool m_flag = true;
    DevicesFound *m_found = nullptr;
    QPointer<CloneTargetSetupContent> m_content;
};
