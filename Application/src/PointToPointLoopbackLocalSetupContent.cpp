#include "PointToPointLoopbackLocalSetupContent.h"

PointToPointLoopbackLocalSetupContent::PointToPointLoopbackLocalSetupContent(NavigationContainer &container,
                                                                             DevicesFound *found,
                                                                             SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Set up the local radio of the loopback test"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
