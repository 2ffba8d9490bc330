// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToSecondPeerConfigContent.h"

#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/ScanSummary.h>

const NetworkRadio PeerToSecondPeerConfigContent::radio = {
    "./html/PeerToSecondPeerConfigTitle.html",
    "./html/ControlDevicePeer.html",
    "./html/AdvancedDialogReadable.html",
    false, // first radio
    ParametersList::rolePeer,
    &NetworkPlan::peerToPeer, // addressing of the role: NetworkRules
    false,                    // close the port when leaving forward
    0,
    true, // no way back once written
};

PeerToSecondPeerConfigContent::PeerToSecondPeerConfigContent(NavigationContainer &container, DevicesFound *found,
                                                             SearchManager *manager, bool selectorFlag, QWidget *parent)
    : NetworkConfigContent(container, found, manager, radio, selectorFlag, parent)
{}
