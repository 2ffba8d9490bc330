// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class FindDevicesContent;
class SearchManager;

// Wizard page "FindSourcesDevicesPage". Scan for the first radio of a workflow (network setup, clone
// source).
// Created by WizardPageFactory; owned by the main window while current.
class FindSourcesDevicesPage : public WizardPage
{
public:
    // Conditions: the workflow the first radio is scanned for.
    enum Condition : std::int32_t {
        cdNetworkSetup = 0,       ///< network setup, type not chosen yet
        cdPointToMulti = 1,       ///< back in a point-to-multipoint setup: the next client
        cdPointToMultiSource = 2, ///< forward from a point-to-multipoint source scan
        cdPeerToMultiSource = 3,  ///< forward from a peer-to-multipeer source scan
    };

    FindSourcesDevicesPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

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
