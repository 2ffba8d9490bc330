// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/NetworkConfigContent.h"

// Radio page for the server of a point-to-point network, matched to the client and addressed to it.
// Created by its page; owned by the wizard frame.
class PointToPointServerConfigContent : public NetworkConfigContent
{
    Q_OBJECT

public:
    PointToPointServerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                    bool selectorFlag = false, QWidget *parent = nullptr);

    static const NetworkRadio radio;
};
