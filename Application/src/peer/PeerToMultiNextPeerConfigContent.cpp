// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToMultiNextPeerConfigContent.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/ScanSummary.h>

const NetworkRadio PeerToMultiNextPeerConfigContent::radio = {
    HtmlFile::Path("PeerToMultiNextPeerConfigTitle.html"),
    HtmlFile::Path("EndDevicePeer.html"),
    HtmlFile::Path("AdvancedDialogReadable.html"),
    false, // first radio
    ParametersList::rolePeer,
    &NetworkPlan::peerToMultipeer, // addressing of the role: NetworkRules
    false,                         // close the port when leaving forward
    ScanSummary::ckNotSource | ScanSummary::ckNotTarget,
    false, // no way back once written
};

PeerToMultiNextPeerConfigContent::PeerToMultiNextPeerConfigContent(NavigationContainer &container, DevicesFound *found,
                                                                   SearchManager *manager, bool selectorFlag,
                                                                   QWidget *parent)
    : NetworkConfigContent(container, found, manager, radio, selectorFlag, parent)
{}
