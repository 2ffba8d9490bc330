// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class FirstTimeDecisionContent;
class SearchManager;

// Wizard page "FirstTimeDecisionPage". Choice of network type for the radio just found.
// Created by WizardPageFactory; owned by the main window while current.
class FirstTimeDecisionPage : public WizardPage
{
public:
    FirstTimeDecisionPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<FirstTimeDecisionContent> m_content;
};
