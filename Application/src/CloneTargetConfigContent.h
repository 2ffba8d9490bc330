#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Configure the clone target radio" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class CloneTargetConfigContent : public PlaceholderContent
{
    Q_OBJECT

public:
    CloneTargetConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                             QWidget *parent = nullptr);
};
