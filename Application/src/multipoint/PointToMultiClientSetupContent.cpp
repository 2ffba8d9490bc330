// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiClientSetupContent.h"
#include "frame/HtmlFile.h"

// Shows the prompt for the first client through TextPanelContent, replacing its entry step with an
// empty one.
PointToMultiClientSetupContent::PointToMultiClientSetupContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, HtmlFile::Path("PointToMultipointClientSetupTitle.html"), "", parent)
{
    setObjectName("PointToMultiClientSetupContent");
}

// Does nothing, so no inherited entry step runs when the page forwards the event.
void PointToMultiClientSetupContent::OnEnter(TransitionEvent &) {}
