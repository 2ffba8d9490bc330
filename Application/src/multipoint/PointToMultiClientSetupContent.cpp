// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiClientSetupContent.h"

PointToMultiClientSetupContent::PointToMultiClientSetupContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/PointToMultipointClientSetupTitle.html", "", parent)
{
    setObjectName("PointToMultiClientSetupContent");
}

void PointToMultiClientSetupContent::OnEnter(TransitionEvent &) {}
