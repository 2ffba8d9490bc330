#pragma once

#include "PlaceholderContent.h"

// Panel of the step "Restore a radio from a profile" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class DownloadSplashContent : public PlaceholderContent
{
    Q_OBJECT

public:
    DownloadSplashContent(NavigationContainer &container, QWidget *parent = nullptr);
};
