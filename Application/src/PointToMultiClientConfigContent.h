#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Configure a point-to-multipoint client" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class PointToMultiClientConfigContent : public PlaceholderContent
{
    Q_OBJECT

public:
    PointToMultiClientConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                    QWidget *parent = nullptr);
};
