// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PointToPointLoopbackRestartContent;
class SearchManager;

// Wizard page "PointToPointLoopbackRestartPage". Offers to run the loopback test again.
// Created by WizardPageFactory; owned by the main window while current.
class PointToPointLoopbackRestartPage : public WizardPage
{
public:
    PointToPointLoopbackRestartPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<PointToPointLoopbackRestartContent> m_content;
};
