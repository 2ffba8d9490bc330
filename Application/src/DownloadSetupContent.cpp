/*
 * The constructor only forwards the step's caption and marks the device set and manager as unused.
 */
#include "DownloadSetupContent.h"

DownloadSetupContent::DownloadSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                           QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Choose the profile to restore"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
