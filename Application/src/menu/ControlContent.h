// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/MenuContent.h"

class HtmlActionButton;

// The main menu: network setup, clone, testing and (with advanced features)
// manual operations. The chosen button becomes the condition of the forward
// switch. Created by ControlPage; owned by the wizard frame.
class ControlContent : public MenuContent
{
    Q_OBJECT

public:
    explicit ControlContent(NavigationContainer &container, QWidget *parent = nullptr);

    void SetCondition(TransitionEvent &event) override;

public slots:
    void FirstTimeSetupSelected();
    void FirstTimeSetupDeselected();
    void TestingSelected();
    void TestingDeselected();
    void CloneSelected();
    void CloneDeselected();
    void ManualSelected();
    void ManualDeselected();
    void HistorySelected();
    void HistoryDeselected();
    void FleetSelected();
    void FleetDeselected();

private:
    HtmlActionButton *m_firstTimer = nullptr;
    HtmlActionButton *m_clone = nullptr;
    HtmlActionButton *m_testing = nullptr;
    HtmlActionButton *m_manual = nullptr;
    HtmlActionButton *m_history = nullptr;
    HtmlActionButton *m_fleet = nullptr;
};
