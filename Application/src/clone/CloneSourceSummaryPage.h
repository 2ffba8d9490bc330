// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class CloneSourceSummaryContent;
class DevicesFound;
class SearchManager;

// Wizard page "CloneSourceSummaryPage". Summary of the source radio of a clone.
// Created by WizardPageFactory; owned by the main window while current.
class CloneSourceSummaryPage : public WizardPage
{
public:
    // Forward conditions of the working-radio decision.
    enum Condition : std::int32_t {
        cdTargetSetup = 0,  ///< on to the target radio's set-up
        cdNetworkSetup = 1, ///< on to the choice of network
        cdError = 2,        ///< the work failed: on to the error page
    };

    CloneSourceSummaryPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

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
    QPointer<CloneSourceSummaryContent> m_content;
};
