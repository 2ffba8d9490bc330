// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackRestartContent.h"
#include "frame/HtmlFile.h"

// Reuses the splash content's form with the troubleshooting text through its protected
// constructor; the device list and search manager arguments are ignored.
PointToPointLoopbackRestartContent::PointToPointLoopbackRestartContent(NavigationContainer &container, DevicesFound *,
                                                                       SearchManager *, QWidget *parent)
    : PointToPointLoopbackSplashContent(container, HtmlFile::Path("LoopbackRestart.html"), parent)
{}
