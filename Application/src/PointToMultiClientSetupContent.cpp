// SPDX-License-Identifier: GPL-3.0-or-later
#include "PointToMultiClientSetupContent.h"

#include <iostream>

PointToMultiClientSetupContent::PointToMultiClientSetupContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/PointToMultipointClientSetupTitle.html", "", parent)
{
    setObjectName("PointToMultiClientSetupContent");
}

// Prints a trace line and does not call the base class version. The event is left unnamed, so
// entering the panel changes nothing in the transition.
void PointToMultiClientSetupContent::OnEnter(TransitionEvent &)
{
    std::cout << "                 Entering PointToMultiClientSetupContent::OnEnter: " << std::endl;
}
