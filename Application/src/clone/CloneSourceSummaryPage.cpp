// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneSourceSummaryPage.h"
#include "frame/HtmlFile.h"

#include "clone/CloneSourceSummaryContent.h"
#include <tunewright/engine/DevicesFound.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement CloneSourceSummaryPage::rows[] = {
    {TransitionEvent::Backward, Default, "FindCloneDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdTargetSetup, "CloneTargetSetup", {true, true, "Main Menu"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdNetworkSetup, "FirstTimeDecision", {true, true, "Main Menu"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdError, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

CloneSourceSummaryPage::CloneSourceSummaryPage(NavigationContainer &container, DevicesFound *found,
                                               SearchManager *manager)
    : WizardPage(container, "CloneSourceSummaryPage", rows), m_found(found), m_manager(manager)
{}

// Picks the header by the workflow at the time of the call; a working radio has none of its own,
// so the file name stays empty.
QWidget *CloneSourceSummaryPage::Header()
{
    QString file;
    if (Container().workflow == wfCloneCopy)
        file = HtmlFile::Path("HeaderCloneCopySourceSummary.html");
    else if (Container().workflow == wfCloneComplement)
        file = HtmlFile::Path("HeaderCloneComplementSourceSummary.html");
    return new TarsenHeader(file);
}

QWidget *CloneSourceSummaryPage::Content()
{
    // The panel reads the workflow while it is being built, so the workflow must be set in the
    // container before this is called.
    m_content = new CloneSourceSummaryContent(Container(), m_found, m_manager);
    return m_content;
}

bool CloneSourceSummaryPage::CanExit(TransitionEvent &event)
{
    // With no panel, nothing can object to leaving the page.
    return m_content ? m_content->CanExit(event) : true;
}

void CloneSourceSummaryPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Set on every entry, so coming back from the target pages also moves the position back to the
    // source.
    Container().workflowPos = wpSource;
}

void CloneSourceSummaryPage::OnExit(TransitionEvent &event)
{
    // The panel goes first because it looks up the selected radio, and the lists may be emptied
    // below.
    if (m_content)
        m_content->OnExit(event);
    // Going back drops the found radios and the recorded sources, so the next search starts
    // without them. Going forward must keep them: the panel has just added the source that the
    // target steps work from.
    if (event.direction == TransitionEvent::Backward) {
        m_found->RemoveAll();
        m_found->ClearSources();
    }
}

void CloneSourceSummaryPage::SetCondition(TransitionEvent &event)
{
    // Besides the event, the panel may change the container's workflow and position here, so code
    // that runs after this call can see a different workflow than before it.
    if (m_content)
        m_content->SetCondition(event);
}
