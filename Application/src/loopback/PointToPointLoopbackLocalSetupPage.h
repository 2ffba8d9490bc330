// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PointToPointLoopbackLocalSetupContent;
class SearchManager;

// Wizard page "PointToPointLoopbackLocalSetupPage". Set-up of the local radio of a loopback test.
// Created by WizardPageFactory; owned by the main window while current.
class PointToPointLoopbackLocalSetupPage : public WizardPage
{
public:
    PointToPointLoopbackLocalSetupPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<PointToPointLoopbackLocalSetupContent> m_content;
};
