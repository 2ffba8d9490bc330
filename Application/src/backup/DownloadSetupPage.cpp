// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/DownloadSetupPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "backup/DownloadSetupContent.h"
#include <tunewright/engine/ScanSummary.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement DownloadSetupPage::rows[] = {
    {TransitionEvent::Backward, Default, "DownloadSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "FindCloneDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

DownloadSetupPage::DownloadSetupPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "DownloadSetup", rows), m_found(found), m_manager(manager)
{}

QWidget *DownloadSetupPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderCloneRestoreTargetOverview.html"));
}

QWidget *DownloadSetupPage::Content()
{
    // The QPointer does not own the widget; it turns null when the widget is destroyed, which the
    // methods below check.
    m_content = new DownloadSetupContent(Container(), m_found, m_manager);
    return m_content;
}

void DownloadSetupPage::OnEnter(TransitionEvent &event)
{
    // Only a forward entry drops the results of an earlier search; coming back keeps the radios
    // already found. It is done before the content's OnEnter(), which looks up the selected radio
    // and lists profiles by its model.
    if (event.direction == TransitionEvent::Forward) {
        m_found->ClearSources();
        m_found->CheckFlags(ScanSummary::ckNone);
        m_found->RemoveAll();
    }
    if (m_content)
        m_content->OnEnter(event);
    // Set after the content's OnEnter(), which therefore still runs with the previous position.
    Container().workflowPos = wpRestoring;
}

void DownloadSetupPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}

// The content decides the condition; without content the event stays as it came.
void DownloadSetupPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
}
