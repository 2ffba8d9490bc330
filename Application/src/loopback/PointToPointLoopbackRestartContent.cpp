// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackRestartContent.h"

PointToPointLoopbackRestartContent::PointToPointLoopbackRestartContent(NavigationContainer &container, DevicesFound *,
                                                                       SearchManager *, QWidget *parent)
    : PointToPointLoopbackSplashContent(container, "./html/LoopbackRestart.html", parent)
{}
