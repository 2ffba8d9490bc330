// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PeerToMultiNextPeerSetupContent;

// Wizard page "PeerToMultiNextPeerSetupPage". Asks for the next peer of a peer-to-multipeer network to
// be connected.
// Created by WizardPageFactory; owned by the main window while current.
class PeerToMultiNextPeerSetupPage : public WizardPage
{
public:
    enum Condition : std::int32_t {
        cdPeerAdded = 1, ///< back once a peer is configured: to the summary
        cdNextPeer = 5,  ///< left with, for the next page to see
    };

    PeerToMultiNextPeerSetupPage(NavigationContainer &container, DevicesFound *found);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    QPointer<PeerToMultiNextPeerSetupContent> m_content;
};
