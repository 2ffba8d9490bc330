// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class PointToPointServerConfigContent;
class SearchManager;

// Wizard page "PointToPointServerConfigPage". Configuration of the server of a point-to-point network.
// Created by WizardPageFactory; owned by the main window while current.
class PointToPointServerConfigPage : public WizardPage
{
public:
    PointToPointServerConfigPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<PointToPointServerConfigContent> m_content;
};
