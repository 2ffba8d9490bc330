// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneSplashPage.h"
#include "frame/HtmlFile.h"

#include "clone/CloneSplashContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement CloneSplashPage::rows[] = {
    {TransitionEvent::Backward, Default, "Clone", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "FindCloneDevices", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

CloneSplashPage::CloneSplashPage(NavigationContainer &container, bool flag)
    : WizardPage(container, "CloneSplashPage", rows), m_flag(flag)
{}

// The header follows the container's workflow, not m_flag; for a workflow other than duplicate or
// complement the file name stays empty.
QWidget *CloneSplashPage::Header()
{
    QString file;
    if (Container().workflow == wfCloneCopy)
        file = HtmlFile::Path("HeaderCloneCopySourceOverview.html");
    else if (Container().workflow == wfCloneComplement)
        file = HtmlFile::Path("HeaderCloneComplementSourceOverview.html");
    return new TarsenHeader(file);
}

QWidget *CloneSplashPage::Content()
{
    // The panel ignores the flag and chooses its text by the container's workflow, so that must be
    // set before this call.
    m_content = new CloneSplashContent(Container(), m_flag);
    return m_content;
}

void CloneSplashPage::OnExit(TransitionEvent &event)
{
    const int workflow = Container().workflow;
    // CloneDecisionPage sets the same position, but the source summary page moves it to wpSource.
    // Someone who went back from there to this page and goes forward again gets wpSourceScan once
    // more. Other workflows and backward events leave the position alone.
    if (event.direction == TransitionEvent::Forward && (workflow == wfCloneCopy || workflow == wfCloneComplement))
        Container().workflowPos = wpSourceScan;
}
