// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackRemoteSetupContent.h"

PointToPointLoopbackRemoteSetupContent::PointToPointLoopbackRemoteSetupContent(NavigationContainer &container,
                                                                               QWidget *parent)
    : LoopbackSetupContent(container, "./html/LoopbackRemoteSetupContent.html", parent)
{
    setObjectName(metaObject()->className());
}
