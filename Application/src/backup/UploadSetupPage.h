// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class SearchManager;
class UploadSetupContent;

// Wizard page "UploadSetup". Set-up of a back-up of a radio to a profile.
// Created by WizardPageFactory; owned by the main window while current.
class UploadSetupPage : public WizardPage
{
public:
    UploadSetupPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<UploadSetupContent> m_content;
};
