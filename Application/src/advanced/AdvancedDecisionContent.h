// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/MenuContent.h"

class HtmlActionButton;

// Menu of the advanced operations (page "AdvancedDecision", reached only by
// name): four buttons whose choice becomes the forward condition.
// Created by AdvancedDecisionPage; owned by the wizard frame.
class AdvancedDecisionContent : public MenuContent
{
    Q_OBJECT

public:
    explicit AdvancedDecisionContent(NavigationContainer &container, QWidget *parent = nullptr);

    void SetCondition(TransitionEvent &event) override;

public slots:
    void LeftTopSelected();
    void LeftTopDeselected();
    void RightTopSelected();
    void RightTopDeselected();
    void LeftBottomSelected();
    void LeftBottomDeselected();
    void ManualSelected();
    void ManualDeselected();

private:
    HtmlActionButton *m_leftTop = nullptr;
    HtmlActionButton *m_rightTop = nullptr;
    HtmlActionButton *m_leftBottom = nullptr;
    HtmlActionButton *m_manual = nullptr;
};
