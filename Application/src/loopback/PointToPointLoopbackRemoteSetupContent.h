// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "loopback/LoopbackSetupContent.h"

// How to prepare the remote radio of the loopback test, read from
// "LoopbackRemoteSetupContent.html". Owned by the wizard frame.
class PointToPointLoopbackRemoteSetupContent : public LoopbackSetupContent
{
    Q_OBJECT

public:
    PointToPointLoopbackRemoteSetupContent(NavigationContainer &container, QWidget *parent = nullptr);
};
