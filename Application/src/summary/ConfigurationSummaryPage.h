// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class ConfigurationSummaryContent;
class DevicesFound;
class SearchManager;

// Wizard page "ConfigurationSummaryPage". Summary of a finished setup or clone.
// Created by WizardPageFactory; owned by the main window while current.
class ConfigurationSummaryPage : public WizardPage
{
public:
    // Conditions in both directions, from the workflow summarised.
    enum Condition : std::int32_t {
        cdTwoRadios = 0, ///< point-to-point or peer-to-peer: on to the loopback test
        cdAddClient = 1, ///< point-to-multipoint and the rest: back adds a client
        cdAddPeer = 2,   ///< peer-to-multipeer: back adds a peer
    };

    ConfigurationSummaryPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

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
    QPointer<ConfigurationSummaryContent> m_content;
};
