// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PointToMultiClientSetupContent;

// Wizard page "PointToMultiClientSetupPage". Asks for the first client of a point-to-multipoint
// network to be connected.
// Created by WizardPageFactory; owned by the main window while current.
class PointToMultiClientSetupPage : public WizardPage
{
public:
    PointToMultiClientSetupPage(NavigationContainer &container, DevicesFound *found);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    QPointer<PointToMultiClientSetupContent> m_content;
};
