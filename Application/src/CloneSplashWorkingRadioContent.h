#pragma once

#include "PlaceholderContent.h"

// Panel of the step "Clone from a working radio" as it stands in this build: it names the step.
// Created by its page; owned by the wizard frame.
class CloneSplashWorkingRadioContent : public PlaceholderContent
{
    Q_OBJECT

public:
    CloneSplashWorkingRadioContent(NavigationContainer &container, QWidget *parent = nullptr);
};
