#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Restore of the radio" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class DownloadFinishContent : public PlaceholderContent
{
    Q_OBJECT

public:
    DownloadFinishContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                          QWidget *parent = nullptr);
};
