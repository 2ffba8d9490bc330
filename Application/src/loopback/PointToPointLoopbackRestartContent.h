// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "loopback/PointToPointLoopbackSplashContent.h"

class DevicesFound;
class SearchManager;

// Troubleshooting advice after a failed loopback test, read from
// "LoopbackRestart.html"; otherwise the overview's form and conditions.
// Owned by the wizard frame.
class PointToPointLoopbackRestartContent : public PointToPointLoopbackSplashContent
{
    Q_OBJECT

public:
    PointToPointLoopbackRestartContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                       QWidget *parent = nullptr);
};
