// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

// Asks for the second peer radio to be connected in place of the first.
// Created by its page; owned by the wizard frame.
class PeerToSecondPeerSetupContent : public TextPanelContent
{
    Q_OBJECT

public:
    explicit PeerToSecondPeerSetupContent(NavigationContainer &container, QWidget *parent = nullptr);
};
