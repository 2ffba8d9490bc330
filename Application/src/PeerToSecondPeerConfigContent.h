#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Configure the second peer" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class PeerToSecondPeerConfigContent : public PlaceholderContent
{
    Q_OBJECT

public:
    PeerToSecondPeerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                  QWidget *parent = nullptr);
};
