// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToSecondPeerSetupContent.h"
#include "frame/HtmlFile.h"

#include "network/OneRadioWarningContent.h"

// Builds a text panel from a title page and the one-radio warning page, then fills it with the
// steps OneRadioWarningContent::Steps returns for false. Everything else comes from
// TextPanelContent.
PeerToSecondPeerSetupContent::PeerToSecondPeerSetupContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, HtmlFile::Path("PeerToSecondPeerSetupTitle.html"),
                       HtmlFile::Path("OneRadioWarningContent.html"), parent)
{
    setObjectName("PeerToSecondPeerSetupContent");
    FillContent(OneRadioWarningContent::Steps(false));
}
