/*
 * Sets up the panel through PlaceholderContent with a fixed caption; neither the device set nor
 * the manager is stored.
 */
#include "CloneTargetConfigContent.h"

CloneTargetConfigContent::CloneTargetConfigContent(NavigationContainer &container, DevicesFound *found,
                                                   SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Configure the clone target radio"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
