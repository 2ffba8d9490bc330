// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PeerToFirstPeerConfigContent;
class SearchManager;

// Wizard page "PeerToFirstPeerConfigPage". Configuration of the first peer of a peer-to-peer network.
// Created by WizardPageFactory; owned by the main window while current.
class PeerToFirstPeerConfigPage : public WizardPage
{
public:
    PeerToFirstPeerConfigPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<PeerToFirstPeerConfigContent> m_content;
};
