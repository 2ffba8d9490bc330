// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PeerToSecondPeerSetupContent;

// Wizard page "PeerToSecondPeerSetupPage". Asks for the second peer of a peer-to-peer network to be
// connected.
// Created by WizardPageFactory; owned by the main window while current.
class PeerToSecondPeerSetupPage : public WizardPage
{
public:
    PeerToSecondPeerSetupPage(NavigationContainer &container, DevicesFound *found);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    QPointer<PeerToSecondPeerSetupContent> m_content;
};
