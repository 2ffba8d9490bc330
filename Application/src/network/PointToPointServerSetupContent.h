// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

// Asks for the point-to-point server radio to be connected in place of the client.
// Created by its page; owned by the wizard frame.
class PointToPointServerSetupContent : public TextPanelContent
{
    Q_OBJECT

public:
    explicit PointToPointServerSetupContent(NavigationContainer &container, QWidget *parent = nullptr);
};
