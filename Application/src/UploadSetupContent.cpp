/*
 * Names the step "Back up a radio to a profile" through PlaceholderContent and does nothing with
 * found or manager.
 */
#include "UploadSetupContent.h"

UploadSetupContent::UploadSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                       QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Back up a radio to a profile"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
