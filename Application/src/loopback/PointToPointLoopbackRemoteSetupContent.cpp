// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackRemoteSetupContent.h"
#include "frame/HtmlFile.h"

// Shows the instructions for preparing the remote radio; it supplies the HTML path and the object
// name and inherits everything else from LoopbackSetupContent.
PointToPointLoopbackRemoteSetupContent::PointToPointLoopbackRemoteSetupContent(NavigationContainer &container,
                                                                               QWidget *parent)
    : LoopbackSetupContent(container, HtmlFile::Path("LoopbackRemoteSetupContent.html"), parent)
{
    setObjectName(metaObject()->className());
}
