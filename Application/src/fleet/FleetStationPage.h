// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class FleetStationContent;
class SearchManager;

// Wizard page "FleetStationPage": provisioning a network plan's radios as they are
// plugged in, reached from the main menu. Created by WizardPageFactory; owned by the
// main window while current.
class FleetStationPage : public WizardPage
{
public:
    FleetStationPage(NavigationContainer &container, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    SearchManager *m_manager = nullptr;
    QPointer<FleetStationContent> m_content;
};
