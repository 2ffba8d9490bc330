// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PointToPointLoopbackContent;
class SearchManager;

// Wizard page "PointToPointLoopback". The running loopback test.
// Created by WizardPageFactory; owned by the main window while current.
class PointToPointLoopbackPage : public WizardPage
{
public:
    // Backward conditions: where Back leads after the test.
    enum Condition : std::int32_t {
        cdRemoteSetup = 0,  ///< passed or not run: the remote radio's set-up
        cdTroubleshoot = 1, ///< failed: the restart page, to troubleshoot
    };

    PointToPointLoopbackPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<PointToPointLoopbackContent> m_content;
};
