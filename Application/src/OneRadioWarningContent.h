#pragma once

#include "TextPanelContent.h"

// Warning, before the first scan, that only one radio may be connected.
// Created by its page; owned by the wizard frame.
class OneRadioWarningContent : public TextPanelContent
{
    Q_OBJECT

public:
    explicit OneRadioWarningContent(NavigationContainer &container, QWidget *parent = nullptr);
};
