#pragma once

#include "PlaceholderContent.h"

// Panel of the step "Set up the remote radio of the loopback test" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class PointToPointLoopbackRemoteSetupContent : public PlaceholderContent
{
    Q_OBJECT

public:
    PointToPointLoopbackRemoteSetupContent(NavigationContainer &container, QWidget *parent = nullptr);
};
