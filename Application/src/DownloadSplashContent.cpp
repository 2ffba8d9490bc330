// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadSplashContent.h"

// Gives TextPanelContent two fixed HTML files, title first and body second; the workflow plays no
// part here.
DownloadSplashContent::DownloadSplashContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/CloneRestoreSetupContentTitle.html", "./html/CloneRestoreSetupContent.html",
                       parent)
{
    setObjectName("DownloadSplashContent");
}
