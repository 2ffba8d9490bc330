// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/NetworkConfigContent.h"

// Radio page for one more peer of a peer-to-multipeer network, matched to the first.
// Created by its page; owned by the wizard frame.
class PeerToMultiNextPeerConfigContent : public NetworkConfigContent
{
    Q_OBJECT

public:
    PeerToMultiNextPeerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                     bool selectorFlag = false, QWidget *parent = nullptr);

    static const NetworkRadio radio;
};
