// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class SearchManager;
class TestingContent;

// Wizard page "TestingPage". Entry to the testing workflow.
// Created by WizardPageFactory; owned by the main window while current.
class TestingPage : public WizardPage
{
public:
    // Forward conditions: the test chosen.
    enum Condition : std::int32_t {
        cdPointToPointLoopback = 0, ///< a point-to-point loopback test
        cdPointToMulti = 1,         ///< a point-to-multipoint server set-up
    };

    TestingPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<TestingContent> m_content;
};
