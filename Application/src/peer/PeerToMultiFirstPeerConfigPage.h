// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PeerToMultiFirstPeerConfigContent;
class SearchManager;

// Wizard page "PeerToMultiFirstPeerConfigPage". Configuration of the first peer of a peer-to-multipeer
// network.
// Created by WizardPageFactory; owned by the main window while current.
class PeerToMultiFirstPeerConfigPage : public WizardPage
{
public:
    PeerToMultiFirstPeerConfigPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<PeerToMultiFirstPeerConfigContent> m_content;
};
