// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/PointToPointServerConfigContent.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/ScanSummary.h>

const NetworkRadio PointToPointServerConfigContent::radio = {
    HtmlFile::Path("PointToPointServerConfigTitle.html"),
    HtmlFile::Path("ControlDevice.html"),
    HtmlFile::Path("AdvancedDialogReadable.html"),
    false, // first radio
    ParametersList::roleServer,
    &NetworkPlan::pointToPoint, // addressing of the role: NetworkRules
    true,                       // close the port when leaving forward
    0,
    true, // no way back once written
};

PointToPointServerConfigContent::PointToPointServerConfigContent(NavigationContainer &container, DevicesFound *found,
                                                                 SearchManager *manager, bool selectorFlag,
                                                                 QWidget *parent)
    : NetworkConfigContent(container, found, manager, radio, selectorFlag, parent)
{}
