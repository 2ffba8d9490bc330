// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToMultiFirstPeerConfigContent.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/ScanSummary.h>

const NetworkRadio PeerToMultiFirstPeerConfigContent::radio = {
    HtmlFile::Path("PeerToMultiFirstPeerConfigTitle.html"),
    HtmlFile::Path("ControlDevicePeer.html"),
    HtmlFile::Path("AdvancedDialogWriteable.html"),
    true, // first radio
    ParametersList::rolePeer,
    &NetworkPlan::peerToMultipeer, // addressing of the role: NetworkRules
    false,                         // close the port when leaving forward
    ScanSummary::ckClientB,
    false, // no way back once written
};

PeerToMultiFirstPeerConfigContent::PeerToMultiFirstPeerConfigContent(NavigationContainer &container,
                                                                     DevicesFound *found, SearchManager *manager,
                                                                     bool selectorFlag, QWidget *parent)
    : NetworkConfigContent(container, found, manager, radio, selectorFlag, parent)
{}
