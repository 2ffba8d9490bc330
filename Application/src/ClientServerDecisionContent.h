#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Choose client or server" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class ClientServerDecisionContent : public PlaceholderContent
{
    Q_OBJECT

public:
    ClientServerDecisionContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                QWidget *parent = nullptr);
};
