// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class OneRadioWarningContent;
class SearchManager;

// Wizard page "OneRadioWarningPage". Warning that only one radio may be connected, shown before the
// first scan of a network setup.
// Created by WizardPageFactory; owned by the main window while current.
class OneRadioWarningPage : public WizardPage
{
public:
    OneRadioWarningPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<OneRadioWarningContent> m_content;
};
