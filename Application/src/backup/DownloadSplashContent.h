// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

// Introduction to restoring a radio from a profile. Text only. Created by
// DownloadSplashPage; owned by the wizard frame.
class DownloadSplashContent : public TextPanelContent
{
    Q_OBJECT

public:
    explicit DownloadSplashContent(NavigationContainer &container, QWidget *parent = nullptr);
};
