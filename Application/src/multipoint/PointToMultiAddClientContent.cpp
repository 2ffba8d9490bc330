// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiAddClientContent.h"

PointToMultiAddClientContent::PointToMultiAddClientContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/PointToMultipointClientAddTitle.html", "", parent)
{
    setObjectName("PointToMultiAddClientContent");
}
