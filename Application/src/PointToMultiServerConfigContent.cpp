/*
 * Passes the step name for the point-to-multipoint server to PlaceholderContent, which builds the
 * whole panel; found and manager play no part.
 */
#include "PointToMultiServerConfigContent.h"

PointToMultiServerConfigContent::PointToMultiServerConfigContent(NavigationContainer &container, DevicesFound *found,
                                                                 SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Configure the point-to-multipoint server"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
