// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/NetworkConfigContent.h"

// Radio page for the client of a point-to-point network, the first radio: the user picks its baud rate.
// Created by its page; owned by the wizard frame.
class PointToPointClientConfigContent : public NetworkConfigContent
{
    Q_OBJECT

public:
    PointToPointClientConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                    bool selectorFlag = false, QWidget *parent = nullptr);

    static const NetworkRadio radio;
};
