/*
 * Hands the step's caption to PlaceholderContent; the device set and the manager go unused here.
 */
#include "DownloadFinishContent.h"

DownloadFinishContent::DownloadFinishContent(NavigationContainer &container, DevicesFound *found,
                                             SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Restore of the radio"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
