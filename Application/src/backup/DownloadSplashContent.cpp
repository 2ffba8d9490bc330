// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/DownloadSplashContent.h"
#include "frame/HtmlFile.h"

// Gives TextPanelContent the HTML files for the title and the text of the introduction, and sets
// the object name.
DownloadSplashContent::DownloadSplashContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, HtmlFile::Path("CloneRestoreSetupContentTitle.html"),
                       HtmlFile::Path("CloneRestoreSetupContent.html"), parent)
{
    setObjectName("DownloadSplashContent");
}
