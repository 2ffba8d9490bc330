// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/NetworkConfigContent.h"

// Radio page for the first peer of a peer-to-multipeer network: the user picks its baud rate.
// Created by its page; owned by the wizard frame.
class PeerToMultiFirstPeerConfigContent : public NetworkConfigContent
{
    Q_OBJECT

public:
    PeerToMultiFirstPeerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                      bool selectorFlag = false, QWidget *parent = nullptr);

    static const NetworkRadio radio;
};
