#pragma once

#include "PlaceholderContent.h"

class DevicesFound;

// Panel of the step "Connect the clone target radio" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class CloneTargetSetupContent : public PlaceholderContent
{
    Q_OBJECT

public:
    CloneTargetSetupContent(NavigationContainer &container, bool flag, DevicesFound *found, QWidget *parent = nullptr);
};
