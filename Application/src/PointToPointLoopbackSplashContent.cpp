/*
 * Passes the step name "Loopback test overview" to PlaceholderContent, which builds the whole
 * panel; the found and manager arguments play no part.
 */
#include "PointToPointLoopbackSplashContent.h"

PointToPointLoopbackSplashContent::PointToPointLoopbackSplashContent(NavigationContainer &container,
                                                                     DevicesFound *found, SearchManager *manager,
                                                                     QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Loopback test overview"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
