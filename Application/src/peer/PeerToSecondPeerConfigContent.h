// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/NetworkConfigContent.h"

// Radio page for the second peer of a peer-to-peer network, matched to the first.
// Created by its page; owned by the wizard frame.
class PeerToSecondPeerConfigContent : public NetworkConfigContent
{
    Q_OBJECT

public:
    PeerToSecondPeerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                  bool selectorFlag = false, QWidget *parent = nullptr);

    static const NetworkRadio radio;
};
