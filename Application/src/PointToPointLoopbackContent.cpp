/*
 * Passes the step name "Loopback test" to PlaceholderContent, which builds the whole panel; found
 * and manager play no part.
 */
#include "PointToPointLoopbackContent.h"

PointToPointLoopbackContent::PointToPointLoopbackContent(NavigationContainer &container, DevicesFound *found,
                                                         SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Loopback test"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
