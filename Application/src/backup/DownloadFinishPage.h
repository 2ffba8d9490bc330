// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DevicesFound;
class DownloadFinishContent;
class SearchManager;

// Wizard page "DownloadFinish". Restore of the selected radio from a profile.
// Created by WizardPageFactory; owned by the main window while current.
class DownloadFinishPage : public WizardPage
{
public:
    enum Condition : std::int32_t {
        cdRestoreDone = 1, ///< left with, for the next page to see
    };

    DownloadFinishPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager);

    QWidget *Header() override;
    QWidget *Content() override;
    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QPointer<DownloadFinishContent> m_content;
};
