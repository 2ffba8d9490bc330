// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/DownloadFinishPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "backup/DownloadFinishContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement DownloadFinishPage::rows[] = {
    {TransitionEvent::Backward, Default, "FindCloneDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

DownloadFinishPage::DownloadFinishPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "DownloadFinish", rows), m_found(found), m_manager(manager)
{}

QWidget *DownloadFinishPage::Header()
{
    // A new header is made at each call and not kept here.
    return new TarsenHeader(HtmlFile::Path("HeaderCloneRestoreTargetComplete.html"));
}

QWidget *DownloadFinishPage::Content()
{
    // Held by a QPointer, which becomes null when the widget is destroyed; the methods below test
    // it for that reason.
    m_content = new DownloadFinishContent(Container(), m_found, m_manager);
    return m_content;
}

bool DownloadFinishPage::CanExit(TransitionEvent &event)
{
    // Without content there is nothing that could hold the user back.
    return m_content ? m_content->CanExit(event) : true;
}

void DownloadFinishPage::OnEnter(TransitionEvent &event)
{
    // Set before the content's OnEnter(), so code running there already sees the new position, and
    // set even when there is no content.
    Container().workflowPos = wpRestored;
    if (m_content)
        m_content->OnEnter(event);
}

void DownloadFinishPage::OnExit(TransitionEvent &event)
{
    // The content goes first: the condition is assigned after it and replaces any value the
    // content gave the event.
    if (m_content)
        m_content->OnExit(event);
    // Seen by the next page's OnEnter, whichever row was taken.
    event.condition = cdRestoreDone;
}
