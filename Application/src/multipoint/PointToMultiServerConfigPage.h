// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PointToMultiServerConfigContent;
class SearchManager;

// Wizard page "PointToMultiServerConfigPage". Configuration of the server of a point-to-multipoint
// network.
// Created by WizardPageFactory; owned by the main window while current.
class PointToMultiServerConfigPage : public WizardPage
{
public:
    PointToMultiServerConfigPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<PointToMultiServerConfigContent> m_content;
};
