#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Choose back-up, restore, duplicate or complement" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class CloneDecisionContent : public PlaceholderContent
{
    Q_OBJECT

public:
    CloneDecisionContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                         QWidget *parent = nullptr);
};
