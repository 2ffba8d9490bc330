// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiAddClientContent.h"
#include "frame/HtmlFile.h"

// Hands the title file for adding a client to TextPanelContent, which does the rest; only the
// object name is set here.
PointToMultiAddClientContent::PointToMultiAddClientContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, HtmlFile::Path("PointToMultipointClientAddTitle.html"), "", parent)
{
    setObjectName("PointToMultiAddClientContent");
}
