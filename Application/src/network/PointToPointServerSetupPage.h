// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PointToPointServerSetupContent;

// Wizard page "PointToPointServerSetupPage". Asks for the server radio of a point-to-point network to
// be connected.
// Created by WizardPageFactory; owned by the main window while current.
class PointToPointServerSetupPage : public WizardPage
{
public:
    PointToPointServerSetupPage(NavigationContainer &container, DevicesFound *found);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    QPointer<PointToPointServerSetupContent> m_content;
};
