// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

// Introduction to cloning from a working radio: what happens after the radio is
// read. Text only; every transition has the default answer. Created by
// CloneSplashWorkingRadioPage; owned by the wizard frame.
class CloneSplashWorkingRadioContent : public TextPanelContent
{
    Q_OBJECT

public:
    explicit CloneSplashWorkingRadioContent(NavigationContainer &container, QWidget *parent = nullptr);
};
