// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

// Where a workflow's error branch leads: the title "OneRadioWarningTitle.html"
// in the main menu's title frame. Created by ErrorPage; owned by the wizard frame.
class ErrorPageContent : public TextPanelContent
{
    Q_OBJECT

public:
    explicit ErrorPageContent(NavigationContainer &container, QWidget *parent = nullptr);
};
