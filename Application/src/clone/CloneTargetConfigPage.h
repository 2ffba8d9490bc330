// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class CloneTargetConfigContent;
class DevicesFound;
class SearchManager;

// Wizard page "CloneTargetConfigPage". Configuration of the target radio of a clone.
// Created by WizardPageFactory; owned by the main window while current.
class CloneTargetConfigPage : public WizardPage
{
public:
    CloneTargetConfigPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<CloneTargetConfigContent> m_content;
};
