// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PointToPointLoopbackSplashContent;
class SearchManager;

// Wizard page "PointToPointLoopbackSplashPage". Overview of the loopback test.
// Created by WizardPageFactory; owned by the main window while current.
class PointToPointLoopbackSplashPage : public WizardPage
{
public:
    // Conditions in both directions.
    enum Condition : std::int32_t {
        cdLocalSetup = 0,  ///< on to the local radio's set-up
        cdRemoteSetup = 1, ///< after a failed test: straight to the remote radio's set-up
    };

    PointToPointLoopbackSplashPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<PointToPointLoopbackSplashContent> m_content;
};
