// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToFirstPeerConfigContent.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/ScanSummary.h>

const NetworkRadio PeerToFirstPeerConfigContent::radio = {
    HtmlFile::Path("PeerToFirstPeerConfigTitle.html"),
    HtmlFile::Path("EndDevicePeer.html"),
    HtmlFile::Path("AdvancedDialogWriteable.html"),
    true, // first radio
    ParametersList::rolePeer,
    &NetworkPlan::peerToPeer, // addressing of the role: NetworkRules
    false,                    // close the port when leaving forward
    ScanSummary::ckClientA,
    false, // no way back once written
};

PeerToFirstPeerConfigContent::PeerToFirstPeerConfigContent(NavigationContainer &container, DevicesFound *found,
                                                           SearchManager *manager, bool selectorFlag, QWidget *parent)
    : NetworkConfigContent(container, found, manager, radio, selectorFlag, parent)
{}
