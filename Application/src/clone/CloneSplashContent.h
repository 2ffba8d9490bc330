// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

// Overview of a duplicate or a complement before the source radio is searched:
// one text chosen by the workflow (nothing for another workflow), at a fixed size.
// Created by CloneSplashPage; owned by the wizard frame.
class CloneSplashContent : public TextPanelContent
{
    Q_OBJECT

public:
    CloneSplashContent(NavigationContainer &container, bool flag, QWidget *parent = nullptr);

    // The body file for a workflow; empty when the workflow has no overview.
    static QString BodyFile(int workflow);
};
