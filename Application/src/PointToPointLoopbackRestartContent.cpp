/*
 * Passes the step name "Restart the loopback test" to PlaceholderContent, which builds the whole
 * panel; the found and manager arguments play no part.
 */
#include "PointToPointLoopbackRestartContent.h"

PointToPointLoopbackRestartContent::PointToPointLoopbackRestartContent(NavigationContainer &container,
                                                                       DevicesFound *found, SearchManager *manager,
                                                                       QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Restart the loopback test"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
