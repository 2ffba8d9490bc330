#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Configure the point-to-point server" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class PointToPointServerConfigContent : public PlaceholderContent
{
    Q_OBJECT

public:
    PointToPointServerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                    QWidget *parent = nullptr);
};
