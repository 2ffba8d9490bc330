#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Configuration summary" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class ConfigurationSummaryContent : public PlaceholderContent
{
    Q_OBJECT

public:
    ConfigurationSummaryContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                QWidget *parent = nullptr);
};
