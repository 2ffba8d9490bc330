// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class CloneDecisionContent;
class DevicesFound;
class SearchManager;

// Wizard page "CloneDecisionPage". Choice between back-up, restore, duplicate and complement.
// Created by WizardPageFactory; owned by the main window while current.
class CloneDecisionPage : public WizardPage
{
public:
    // Forward conditions: the clone menu's choice.
    enum Condition : std::int32_t {
        cdBackup = 0,     ///< back a radio up to a profile
        cdRestore = 1,    ///< restore a radio from a profile
        cdDuplicate = 2,  ///< copy a radio as it is
        cdComplement = 3, ///< copy a radio in the opposite role
    };

    CloneDecisionPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<CloneDecisionContent> m_content;
};
