// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/MenuContent.h"

class DevicesFound;
class SearchManager;

// Choice of test: a point-to-point loopback test or a point-to-multipoint server
// set-up; the choice becomes the condition of the step forward. Owned by the wizard frame.
class TestingContent : public MenuContent
{
    Q_OBJECT

public:
    TestingContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                   QWidget *parent = nullptr);

    void OnEnter(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

public slots:
    void PointToPointLoopbackSelected();
    void PointToPointLoopbackDeselected();
    void PointToMultiSelected();
    void PointToMultiDeselected();

private:
    HtmlActionButton *m_pointToPointLoopback = nullptr;
    HtmlActionButton *m_pointToMulti = nullptr;
};
