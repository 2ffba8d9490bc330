// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class AdvancedContent;
class DevicesFound;
class SearchManager;

// Wizard page "AdvancedPage". Advanced view of a radio: finder, parameters and side bar.
// Created by WizardPageFactory; owned by the main window while current.
class AdvancedPage : public WizardPage
{
public:
    AdvancedPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<AdvancedContent> m_content;
};
