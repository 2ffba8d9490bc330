#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Choose the profile to restore" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class DownloadSetupContent : public PlaceholderContent
{
    Q_OBJECT

public:
    DownloadSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                         QWidget *parent = nullptr);
};
