// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

// Asks for the first client of a point-to-multipoint network to be connected.
// Created by its page; owned by the wizard frame.
class PointToMultiClientSetupContent : public TextPanelContent
{
    Q_OBJECT

public:
    explicit PointToMultiClientSetupContent(NavigationContainer &container, QWidget *parent = nullptr);
    void OnEnter(TransitionEvent &event) override;
};
