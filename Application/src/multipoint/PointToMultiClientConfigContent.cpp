// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiClientConfigContent.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/ScanSummary.h>

const NetworkRadio PointToMultiClientConfigContent::radio = {
    HtmlFile::Path("PointToMultipointClientConfigTitle.html"),
    HtmlFile::Path("EndDevice.html"),
    HtmlFile::Path("AdvancedDialogReadable.html"),
    false, // first radio
    ParametersList::roleClient,
    &NetworkPlan::pointToMultipoint, // addressing of the role: NetworkRules
    true,                            // close the port when leaving forward
    ScanSummary::ckNotSource | ScanSummary::ckNotTarget,
    false, // no way back once written
};

PointToMultiClientConfigContent::PointToMultiClientConfigContent(NavigationContainer &container, DevicesFound *found,
                                                                 SearchManager *manager, bool selectorFlag,
                                                                 QWidget *parent)
    : NetworkConfigContent(container, found, manager, radio, selectorFlag, parent)
{}
