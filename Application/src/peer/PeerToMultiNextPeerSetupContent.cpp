// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToMultiNextPeerSetupContent.h"
#include "frame/HtmlFile.h"

#include "peer/PeerToMultiNextPeerSetupPage.h"
#include "network/OneRadioWarningContent.h"

PeerToMultiNextPeerSetupContent::PeerToMultiNextPeerSetupContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, HtmlFile::Path("PeerToMultiNextPeerSetupTitle.html"),
                       HtmlFile::Path("OneRadioWarningContent.html"), parent)
{
    setObjectName("PeerToMultiNextPeerSetupContent");
    FillContent(OneRadioWarningContent::Steps(false));
}

void PeerToMultiNextPeerSetupContent::OnExit(TransitionEvent &event)
{
    // Runs after the table lookup, so only the next page's OnEnter sees it.
    event.condition = PeerToMultiNextPeerSetupPage::cdNextPeer;
}
