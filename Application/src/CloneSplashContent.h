#pragma once

#include "PlaceholderContent.h"

// Panel of the step "Clone overview" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class CloneSplashContent : public PlaceholderContent
{
    Q_OBJECT

public:
    CloneSplashContent(NavigationContainer &container, bool flag, QWidget *parent = nullptr);
};
