// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/NetworkConfigContent.h"

// Radio page for the first peer of a peer-to-peer network: the user picks its baud rate.
// Created by its page; owned by the wizard frame.
class PeerToFirstPeerConfigContent : public NetworkConfigContent
{
    Q_OBJECT

public:
    PeerToFirstPeerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                 bool selectorFlag = false, QWidget *parent = nullptr);

    static const NetworkRadio radio;
};
