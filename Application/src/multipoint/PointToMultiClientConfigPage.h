// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PointToMultiClientConfigContent;
class SearchManager;

// Wizard page "PointToMultiClientConfigPage". Configuration of a client of a point-to-multipoint
// network.
// Created by WizardPageFactory; owned by the main window while current.
class PointToMultiClientConfigPage : public WizardPage
{
public:
    PointToMultiClientConfigPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<PointToMultiClientConfigContent> m_content;
};
