// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/UploadSetupPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include <tunewright/engine/ScanSummary.h>
#include "TarsenHeader.h"
#include "backup/UploadSetupContent.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement UploadSetupPage::rows[] = {
    {TransitionEvent::Backward, Default, "Clone", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "FindCloneDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

UploadSetupPage::UploadSetupPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "UploadSetup", rows), m_found(found), m_manager(manager)
{}

QWidget *UploadSetupPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderCloneBackupSourceOverview.html"));
}

QWidget *UploadSetupPage::Content()
{
    // m_content is a QPointer, so the null tests below also cover a panel that its owner has
    // already deleted.
    m_content = new UploadSetupContent(Container(), m_found, m_manager);
    return m_content;
}

void UploadSetupPage::OnEnter(TransitionEvent &event)
{
    // Only an arrival by going forward starts afresh. Coming back from the scan page leaves the
    // sources, the flags and the found radios as they are.
    if (event.direction == TransitionEvent::Forward) {
        m_found->ClearSources();
        // The clone steps set ckNotSource on this same shared object, so a back-up started after a
        // clone has to put the checks back to ckNone.
        m_found->CheckFlags(ScanSummary::ckNone);
        m_found->RemoveAll();
    }
    if (m_content)
        m_content->OnEnter(event);
    // Set on entry in both directions, so returning from a later page also restores the position
    // that CloneDecisionPage set when back-up was chosen.
    Container().workflowPos = wpBackupSource;
}

void UploadSetupPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}

void UploadSetupPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
}
