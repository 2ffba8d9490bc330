/*
 * Names the step "Manual operations" through PlaceholderContent and does nothing with found or
 * manager.
 */
#include "ManualContent.h"

ManualContent::ManualContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                             QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Manual operations"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
