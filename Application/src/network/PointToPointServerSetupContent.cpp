// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/PointToPointServerSetupContent.h"
#include "frame/HtmlFile.h"

#include "network/OneRadioWarningContent.h"

// Fills a text panel with the steps from OneRadioWarningContent and loads its body from the shared
// OneRadioWarningContent.html, so that only the title file is its own.
PointToPointServerSetupContent::PointToPointServerSetupContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, HtmlFile::Path("PointToPointServerSetupTitle.html"),
                       HtmlFile::Path("OneRadioWarningContent.html"), parent)
{
    setObjectName("PointToPointServerSetupContent");
    FillContent(OneRadioWarningContent::Steps(false));
}
