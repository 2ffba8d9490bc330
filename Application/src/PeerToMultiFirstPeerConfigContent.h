#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Configure the first peer of the multipeer network" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class PeerToMultiFirstPeerConfigContent : public PlaceholderContent
{
    Q_OBJECT

public:
    PeerToMultiFirstPeerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                      QWidget *parent = nullptr);
};
