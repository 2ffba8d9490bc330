/*
 * Shows the instructions for the remote radio through LoopbackSetupContent and takes its object
 * name from the class name.
 */
#include "PointToPointLoopbackRemoteSetupContent.h"

PointToPointLoopbackRemoteSetupContent::PointToPointLoopbackRemoteSetupContent(NavigationContainer &container,
                                                                               QWidget *parent)
    : LoopbackSetupContent(container, "./html/LoopbackRemoteSetupContent.html", 350, parent)
{
    setObjectName(metaObject()->className());
}
