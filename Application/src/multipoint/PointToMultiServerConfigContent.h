// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/NetworkConfigContent.h"

// Radio page for the server of a point-to-multipoint network, the first radio: the user picks its baud rate.
// Created by its page; owned by the wizard frame.
class PointToMultiServerConfigContent : public NetworkConfigContent
{
    Q_OBJECT

public:
    PointToMultiServerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                    bool selectorFlag = false, QWidget *parent = nullptr);

    static const NetworkRadio radio;
};
