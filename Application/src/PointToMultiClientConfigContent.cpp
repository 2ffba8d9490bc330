/*
 * Passes the step name for a point-to-multipoint client to PlaceholderContent, which builds the
 * whole panel; found and manager play no part.
 */
#include "PointToMultiClientConfigContent.h"

PointToMultiClientConfigContent::PointToMultiClientConfigContent(NavigationContainer &container, DevicesFound *found,
                                                                 SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Configure a point-to-multipoint client"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
