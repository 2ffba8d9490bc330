// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeerToSecondPeerSetupContent.h"

#include "OneRadioWarningContent.h"

// The body file is the same one OneRadioWarningContent passes, under a different title;
// FillContent runs afterwards, once the base has built the panel.
PeerToSecondPeerSetupContent::PeerToSecondPeerSetupContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/PeerToSecondPeerSetupTitle.html", "./html/OneRadioWarningContent.html",
                       parent)
{
    setObjectName("PeerToSecondPeerSetupContent");
    FillContent(OneRadioWarningContent::Steps(false));
}
