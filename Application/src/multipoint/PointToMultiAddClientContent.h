// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

// Asks for one more client of a point-to-multipoint network to be connected.
// Created by its page; owned by the wizard frame.
class PointToMultiAddClientContent : public TextPanelContent
{
    Q_OBJECT

public:
    explicit PointToMultiAddClientContent(NavigationContainer &container, QWidget *parent = nullptr);
};
