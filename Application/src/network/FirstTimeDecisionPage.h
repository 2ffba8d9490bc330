// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class FirstTimeDecisionContent;
class SearchManager;

// Wizard page "FirstTimeDecisionPage". Choice of network type for the radio just found.
// Created by WizardPageFactory; owned by the main window while current.
class FirstTimeDecisionPage : public WizardPage
{
public:
    // Forward conditions: the network chosen, a peer network for a 6680.
    enum Condition : std::int32_t {
        cdPointToPoint = 0,        ///< one server, one client
        cdPointToMulti = 1,        ///< one server, any number of clients
        cdPeerToPeer = 2,          ///< two peers
        cdPeerToMulti = 3,         ///< any number of peers
        cdWorkingPointToPoint = 4, ///< a working radio's clone, point-to-point: its complement
        cdWorkingPointToMulti = 5, ///< a working radio's clone, multipoint: client or server next
        cdWorkingMainMenu = 6,     ///< a working radio's clone, left button: back to the main menu
    };

    FirstTimeDecisionPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<FirstTimeDecisionContent> m_content;
};
