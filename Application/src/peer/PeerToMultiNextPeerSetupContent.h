// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

// Asks for the next peer of a multipeer network to be connected.
// Created by its page; owned by the wizard frame.
class PeerToMultiNextPeerSetupContent : public TextPanelContent
{
    Q_OBJECT

public:
    explicit PeerToMultiNextPeerSetupContent(NavigationContainer &container, QWidget *parent = nullptr);
    void OnExit(TransitionEvent &event) override;
};
