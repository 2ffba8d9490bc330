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
