#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Configure the next peer of the multipeer network" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class PeerToMultiNextPeerConfigContent : public PlaceholderContent
{
    Q_OBJECT

public:
    PeerToMultiNextPeerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                     QWidget *parent = nullptr);
};
