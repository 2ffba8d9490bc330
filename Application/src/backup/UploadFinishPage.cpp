// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/UploadFinishPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "TarsenHeader.h"
#include "backup/UploadFinishContent.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement UploadFinishPage::rows[] = {
    {TransitionEvent::Backward, Default, "FindCloneDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

UploadFinishPage::UploadFinishPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "UploadFinish", rows), m_found(found), m_manager(manager)
{}

QWidget *UploadFinishPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderCloneBackupSummary.html"));
}

// Builds a new panel on each call and keeps a pointer to the latest one; the other methods pass
// their events to it and have nothing to pass on before this has run.
QWidget *UploadFinishPage::Content()
{
    m_content = new UploadFinishContent(Container(), m_found, m_manager);
    return m_content;
}

// The panel decides whether the page may be left; with no panel there is nothing to hold the user
// back, so the answer is true.
bool UploadFinishPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

void UploadFinishPage::OnEnter(TransitionEvent &event)
{
    // The panel takes the radio picked on the scan page here and points its file selector at that
    // radio's model folder.
    if (m_content)
        m_content->OnEnter(event);
}

void UploadFinishPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}

void UploadFinishPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
    // Written last on purpose of order: it replaces whatever condition the panel set, so a forward
    // event is matched as Default and leads to "Control".
    event.condition = Default;
}
