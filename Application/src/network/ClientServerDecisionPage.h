// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class ClientServerDecisionContent;
class DevicesFound;
class SearchManager;

// Wizard page "ClientServerDecisionPage". Choice of client or server when cloning from a working
// radio.
// Created by WizardPageFactory; owned by the main window while current.
class ClientServerDecisionPage : public WizardPage
{
public:
    ClientServerDecisionPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<ClientServerDecisionContent> m_content;
};
