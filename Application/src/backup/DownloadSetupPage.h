// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class DownloadSetupContent;
class SearchManager;

// Wizard page "DownloadSetup". Choice of the profile to restore.
// Created by WizardPageFactory; owned by the main window while current.
class DownloadSetupPage : public WizardPage
{
public:
    DownloadSetupPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<DownloadSetupContent> m_content;
};
