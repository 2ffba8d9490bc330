// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class FindDevicesContent;
class SearchManager;

// Wizard page "FindTargetDevicesPage". Scan for every further radio of a network setup.
// Created by WizardPageFactory; owned by the main window while current.
class FindTargetDevicesPage : public WizardPage
{
public:
    // Conditions in both directions: the network the radio joins.
    enum Condition : std::int32_t {
        cdPointToPoint = 0, ///< the server of a point-to-point network
        cdPeerToPeer = 1,   ///< the second peer
        cdPointToMulti = 2, ///< a client of a point-to-multipoint network
        cdPeerToMulti = 3,  ///< a further peer of a multipeer network
    };

    FindTargetDevicesPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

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
