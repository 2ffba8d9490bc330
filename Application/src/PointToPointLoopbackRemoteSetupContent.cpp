#include "PointToPointLoopbackRemoteSetupContent.h"

PointToPointLoopbackRemoteSetupContent::PointToPointLoopbackRemoteSetupContent(NavigationContainer &container,
                                                                               QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Set up the remote radio of the loopback test"), parent)
{
}
