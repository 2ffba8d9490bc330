#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Loopback test overview" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class PointToPointLoopbackSplashContent : public PlaceholderContent
{
    Q_OBJECT

public:
    PointToPointLoopbackSplashContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                      QWidget *parent = nullptr);
};
