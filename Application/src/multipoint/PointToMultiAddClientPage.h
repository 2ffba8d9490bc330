// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PointToMultiAddClientContent;

// Wizard page "PointToMultiAddClientPage". Asks for one more client of a point-to-multipoint network
// to be connected.
// Created by WizardPageFactory; owned by the main window while current.
class PointToMultiAddClientPage : public WizardPage
{
public:
    PointToMultiAddClientPage(NavigationContainer &container, DevicesFound *found);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    QPointer<PointToMultiAddClientContent> m_content;
};
