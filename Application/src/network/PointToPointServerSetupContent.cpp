// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/PointToPointServerSetupContent.h"

#include "network/OneRadioWarningContent.h"

PointToPointServerSetupContent::PointToPointServerSetupContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/PointToPointServerSetupTitle.html", "./html/OneRadioWarningContent.html",
                       parent)
{
    setObjectName("PointToPointServerSetupContent");
    FillContent(OneRadioWarningContent::Steps(false));
}
