#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Configure the first peer" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class PeerToFirstPeerConfigContent : public PlaceholderContent
{
    Q_OBJECT

public:
    PeerToFirstPeerConfigContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                 QWidget *parent = nullptr);
};
