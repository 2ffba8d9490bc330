/*
 * Names the step "Back-up of the radio" through PlaceholderContent and does nothing with found or
 * manager.
 */
#include "UploadFinishContent.h"

UploadFinishContent::UploadFinishContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                         QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Back-up of the radio"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
