// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiServerConfigContent.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/ScanSummary.h>

const NetworkRadio PointToMultiServerConfigContent::radio = {
    HtmlFile::Path("PointToMultipointServerConfigTitle.html"),
    HtmlFile::Path("ControlDevice.html"),
    HtmlFile::Path("AdvancedDialogWriteable.html"),
    true, // first radio
    ParametersList::roleServer,
    &NetworkPlan::pointToMultipoint, // addressing of the role: NetworkRules
    true,                            // close the port when leaving forward
    ScanSummary::ckClientB,
    false, // no way back once written
};

PointToMultiServerConfigContent::PointToMultiServerConfigContent(NavigationContainer &container, DevicesFound *found,
                                                                 SearchManager *manager, bool selectorFlag,
                                                                 QWidget *parent)
    : NetworkConfigContent(container, found, manager, radio, selectorFlag, parent)
{}
