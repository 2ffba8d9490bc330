// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneSplashWorkingRadioPage.h"
#include "frame/HtmlFile.h"

#include "clone/CloneSplashWorkingRadioContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement CloneSplashWorkingRadioPage::rows[] = {
    {TransitionEvent::Backward, Default, "Clone", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "FindCloneDevices", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

CloneSplashWorkingRadioPage::CloneSplashWorkingRadioPage(NavigationContainer &container, bool flag)
    : WizardPage(container, "CloneSplashWorkingRadioPage", rows), m_flag(flag)
{
    // Building the page already changes the shared workflow, before Header or Content is called,
    // so code that reads it from here on sees this value until another one is set.
    container.workflow = wfCloneWorkingRadio;
}

QWidget *CloneSplashWorkingRadioPage::Header()
{
    // Stays empty for a workflow other than copy or complement; the header widget is built all the
    // same.
    QString file;
    if (Container().workflow == wfCloneCopy)
        file = HtmlFile::Path("HeaderCloneCopySourceOverview.html");
    else if (Container().workflow == wfCloneComplement)
        file = HtmlFile::Path("HeaderCloneComplementSourceOverview.html");
    return new TarsenHeader(file);
}

QWidget *CloneSplashWorkingRadioPage::Content()
{
    // The QPointer turns null by itself when the content widget is deleted, so it never dangles.
    m_content = new CloneSplashWorkingRadioContent(Container());
    return m_content;
}

void CloneSplashWorkingRadioPage::OnExit(TransitionEvent &event)
{
    // Going back leaves the workflow position as it was.
    if (event.direction == TransitionEvent::Forward)
        Container().workflowPos = wpSourceScan;
}
