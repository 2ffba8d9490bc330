// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/UploadSetupContent.h"
#include "frame/HtmlFile.h"

// Shows the introduction to a back-up by handing a fixed title file and body file to the text
// panel base; the device list and search manager passed in are not used.
UploadSetupContent::UploadSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                       QWidget *parent)
    : TextPanelContent(container, HtmlFile::Path("CloneBackupSetupContentTitle.html"),
                       HtmlFile::Path("CloneBackupSetupContent.html"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
    setObjectName("UploadSetupContent");
}
