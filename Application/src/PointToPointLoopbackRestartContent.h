#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Restart the loopback test" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class PointToPointLoopbackRestartContent : public PlaceholderContent
{
    Q_OBJECT

public:
    PointToPointLoopbackRestartContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                       QWidget *parent = nullptr);
};
