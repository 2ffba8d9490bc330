/*
 * Passes the step name for the point-to-point client to PlaceholderContent, which builds the whole
 * panel; found and manager play no part.
 */
#include "PointToPointClientConfigContent.h"

PointToPointClientConfigContent::PointToPointClientConfigContent(NavigationContainer &container, DevicesFound *found,
                                                                 SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Configure the point-to-point client"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
