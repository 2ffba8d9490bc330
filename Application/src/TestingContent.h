#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Testing" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class TestingContent : public PlaceholderContent
{
    Q_OBJECT

public:
    TestingContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                   QWidget *parent = nullptr);
};
