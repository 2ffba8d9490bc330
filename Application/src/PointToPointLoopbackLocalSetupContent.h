#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Set up the local radio of the loopback test" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class PointToPointLoopbackLocalSetupContent : public PlaceholderContent
{
    Q_OBJECT

public:
    PointToPointLoopbackLocalSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                          QWidget *parent = nullptr);
};
