// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/NetworkConfigContent.h"

// Radio page for one client of a point-to-multipoint network, matched to the server.
// Created by its page; owned by the wizard frame.
class PointToMultiClientConfigContent : public NetworkConfigContent
{
    Q_OBJECT

public:
    PointToMultiClientConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                    bool selectorFlag = false, QWidget *parent = nullptr);

    static const NetworkRadio radio;
};
