// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/UploadSetupContent.h"

UploadSetupContent::UploadSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                       QWidget *parent)
    : TextPanelContent(container, "./html/CloneBackupSetupContentTitle.html", "./html/CloneBackupSetupContent.html",
                       parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
    setObjectName("UploadSetupContent");
}
