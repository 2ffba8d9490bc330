// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class HistoryContent;

// Wizard page "HistoryPage": the provisioning ledger, reached from the main menu; going
// forward enters the restore workflow with a write's snapshot chosen. Created by
// WizardPageFactory; owned by the main window while current.
class HistoryPage : public WizardPage
{
public:
    HistoryPage(NavigationContainer &container, DevicesFound *found);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    QPointer<HistoryContent> m_content;
};
