// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class CloneDecisionContent;
class DevicesFound;
class SearchManager;

// Wizard page "CloneDecisionPage". Choice between back-up, restore, duplicate and complement.
// Created by WizardPageFactory; owned by the main window while current.
class CloneDecisionPage : public WizardPage
{
public:
    CloneDecisionPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<CloneDecisionContent> m_content;
};
