// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneDecisionPage.h"

#include "clone/CloneDecisionContent.h"
#include <tunewright/engine/DevicesFound.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement CloneDecisionPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, cdBackup, "UploadSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdRestore, "DownloadSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdDuplicate, "CopyClone", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdComplement, "CopyClone", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

CloneDecisionPage::CloneDecisionPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "CloneDecisionPage", rows), m_found(found), m_manager(manager)
{}

QWidget *CloneDecisionPage::Header()
{
    return new TarsenHeader(QString());
}

QWidget *CloneDecisionPage::Content()
{
    // Held by a QPointer, so the methods below skip the menu once its owner has deleted it.
    m_content = new CloneDecisionContent(Container(), m_found, m_manager);
    return m_content;
}

void CloneDecisionPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
}

// Turns the menu's choice into the workflow that later pages read from the container. It relies on
// SetCondition() having filled event.condition first.
void CloneDecisionPage::OnExit(TransitionEvent &event)
{
    // Going back ends the workflow. The early return matters because the condition is no menu
    // choice then: a value of 0 would otherwise pass for cdBackup and start a back-up.
    if (event.direction == TransitionEvent::Backward) {
        Container().workflow = wfNone;
        return;
    }
    // Each case must agree with the row for the same condition. For example, complement gives
    // condition 3, which sets wfCloneComplement and wpSourceScan here while the rows lead to
    // "CopyClone".
    switch (event.condition) {
    case cdBackup:
        Container().workflow = wfBackup;
        Container().workflowPos = wpBackupSource;
        break;
    case cdRestore:
        Container().workflow = wfRestore;
        Container().workflowPos = wpRestoring;
        break;
    // Duplicate and complement go to the same page with the same position, so the workflow alone
    // tells them apart from here on; the splash page, for one, picks its header and text by it.
    case cdDuplicate:
        Container().workflow = wfCloneCopy;
        Container().workflowPos = wpSourceScan;
        break;
    case cdComplement:
        Container().workflow = wfCloneComplement;
        Container().workflowPos = wpSourceScan;
        break;
    // An unknown condition leaves the workflow and the position unchanged.
    default:
        break;
    }
}

void CloneDecisionPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
}
