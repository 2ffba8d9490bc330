#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Back up a radio to a profile" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class UploadSetupContent : public PlaceholderContent
{
    Q_OBJECT

public:
    UploadSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                       QWidget *parent = nullptr);
};
