// SPDX-License-Identifier: GPL-3.0-or-later
#include "summary/HistoryPage.h"

#include "summary/HistoryContent.h"
#include <tunewright/engine/Ledger.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement HistoryPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, Default, "DownloadSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

HistoryPage::HistoryPage(NavigationContainer &container, DevicesFound *found)
    : WizardPage(container, "HistoryPage", rows), m_found(found)
{}

QWidget *HistoryPage::Header()
{
    return new TarsenHeader(QString());
}

QWidget *HistoryPage::Content()
{
    m_content = new HistoryContent(Container(), m_found, Ledger::Default());
    return m_content;
}

void HistoryPage::OnEnter(TransitionEvent &)
{
    Container().workflow = wfNone;
    Container().workflowPos = wpReset;
    // Continue only once a write's snapshot is chosen.
    Container().RightEnabled(false);
}
