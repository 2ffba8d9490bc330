// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/DownloadSplashContent.h"

DownloadSplashContent::DownloadSplashContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/CloneRestoreSetupContentTitle.html", "./html/CloneRestoreSetupContent.html",
                       parent)
{
    setObjectName("DownloadSplashContent");
}
