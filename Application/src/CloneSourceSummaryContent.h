#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Clone source summary" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class CloneSourceSummaryContent : public PlaceholderContent
{
    Q_OBJECT

public:
    CloneSourceSummaryContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                              QWidget *parent = nullptr);
};
