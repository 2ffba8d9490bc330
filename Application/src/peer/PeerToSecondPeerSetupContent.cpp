// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToSecondPeerSetupContent.h"

#include "network/OneRadioWarningContent.h"

PeerToSecondPeerSetupContent::PeerToSecondPeerSetupContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/PeerToSecondPeerSetupTitle.html", "./html/OneRadioWarningContent.html",
                       parent)
{
    setObjectName("PeerToSecondPeerSetupContent");
    FillContent(OneRadioWarningContent::Steps(false));
}
