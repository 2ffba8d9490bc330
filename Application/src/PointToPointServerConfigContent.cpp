/*
 * Passes the step name for the point-to-point server to PlaceholderContent, which builds the whole
 * panel; found and manager play no part.
 */
#include "PointToPointServerConfigContent.h"

PointToPointServerConfigContent::PointToPointServerConfigContent(NavigationContainer &container, DevicesFound *found,
                                                                 SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Configure the point-to-point server"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
