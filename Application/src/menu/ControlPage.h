// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class ControlContent;

// Wizard page "ControlPage". The main menu: the user chooses a workflow here.
// Created by WizardPageFactory; owned by the main window while current.
class ControlPage : public WizardPage
{
public:
    // Forward conditions: the main menu's button chosen.
    enum Condition : std::int32_t {
        cdNetworkSetup = 0, ///< first-time network setup
        cdClone = 1,        ///< clone, back-up and restore
        cdTesting = 2,      ///< the loopback test
        cdManual = 3,       ///< manual operations
        cdHistory = 4,      ///< the history of operations
        cdFleet = 5,        ///< provisioning a fleet from a network plan
    };

    explicit ControlPage(NavigationContainer &container);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    QPointer<ControlContent> m_content;
};
