// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class FindDevicesContent;
class SearchManager;

// Wizard page "FindCloneDevicesPage". Scan for the radios of the clone, back-up and restore workflows.
// Created by WizardPageFactory; owned by the main window while current.
class FindCloneDevicesPage : public WizardPage
{
public:
    // Conditions in both directions: what the scan is for.
    enum Condition : std::int32_t {
        cdBackup = 0,      ///< the radio to back up
        cdRestore = 1,     ///< the radio to restore
        cdCloneSource = 2, ///< the radio a clone copies
        cdCloneTarget = 3, ///< the radio a clone writes
    };

    FindCloneDevicesPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<FindDevicesContent> m_content;
};
