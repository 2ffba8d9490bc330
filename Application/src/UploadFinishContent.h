#pragma once

#include "PlaceholderContent.h"

class DevicesFound;
class SearchManager;

// Panel of the step "Back-up of the radio" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class UploadFinishContent : public PlaceholderContent
{
    Q_OBJECT

public:
    UploadFinishContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                        QWidget *parent = nullptr);
};
