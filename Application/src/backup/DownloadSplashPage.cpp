// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/DownloadSplashPage.h"
#include "frame/HtmlFile.h"

#include "backup/DownloadSplashContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement DownloadSplashPage::rows[] = {
    {TransitionEvent::Backward, Default, "Clone", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "FindCloneDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

DownloadSplashPage::DownloadSplashPage(NavigationContainer &container)
    : WizardPage(container, "DownloadSplashPage", rows)
{}

QWidget *DownloadSplashPage::Header()
{
    // The same header file as on DownloadSetupPage, so a change to it shows on both pages.
    return new TarsenHeader(HtmlFile::Path("HeaderCloneRestoreTargetOverview.html"));
}

QWidget *DownloadSplashPage::Content()
{
    // The content needs only the container, as it deals with no radio or search.
    m_content = new DownloadSplashContent(Container());
    return m_content;
}

// Sets the same position as DownloadSetupPage, so code that reads workflowPos cannot tell the two
// pages apart. The event is not passed on to the content.
void DownloadSplashPage::OnEnter(TransitionEvent &)
{
    Container().workflowPos = wpRestoring;
}
