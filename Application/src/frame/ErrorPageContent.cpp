// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ErrorPageContent.h"
#include "frame/HtmlFile.h"

// Hands TextPanelContent the path "./html/OneRadioWarningTitle.html" and an empty second text, so
// this class adds only its object name.
ErrorPageContent::ErrorPageContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, HtmlFile::Path("OneRadioWarningTitle.html"), QString(), parent)
{
    setObjectName("ErrorPageContent");
}
