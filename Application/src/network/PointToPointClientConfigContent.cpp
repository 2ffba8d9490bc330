// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/PointToPointClientConfigContent.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/ScanSummary.h>

const NetworkRadio PointToPointClientConfigContent::radio = {
    HtmlFile::Path("PointToPointClientConfigTitle.html"),
    HtmlFile::Path("EndDevice.html"),
    HtmlFile::Path("AdvancedDialogWriteable.html"),
    true, // first radio
    ParametersList::roleClient,
    &NetworkPlan::pointToPoint, // addressing of the role: NetworkRules
    true,                       // close the port when leaving forward
    ScanSummary::ckClientA,
    false, // no way back once written
};

PointToPointClientConfigContent::PointToPointClientConfigContent(NavigationContainer &container, DevicesFound *found,
                                                                 SearchManager *manager, bool selectorFlag,
                                                                 QWidget *parent)
    : NetworkConfigContent(container, found, manager, radio, selectorFlag, parent)
{}
