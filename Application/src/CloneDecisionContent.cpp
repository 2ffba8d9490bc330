/*
 * Passes the caption of the step to PlaceholderContent and keeps neither the device set nor the
 * search manager.
 */
#include "CloneDecisionContent.h"

CloneDecisionContent::CloneDecisionContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                           QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Choose back-up, restore, duplicate or complement"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
