// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneTargetSetupPage.h"
#include "frame/HtmlFile.h"

#include "clone/CloneTargetSetupContent.h"
#include <tunewright/engine/DevicesFound.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement CloneTargetSetupPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "FindCloneDevices", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

CloneTargetSetupPage::CloneTargetSetupPage(NavigationContainer &container, bool flag, DevicesFound *found)
    : WizardPage(container, "CloneTargetSetupPage", rows), m_flag(flag), m_found(found)
{}

QWidget *CloneTargetSetupPage::Header()
{
    // With neither copy nor complement the path stays empty, and the header is created from that.
    QString file;
    if (Container().workflow == wfCloneCopy)
        file = HtmlFile::Path("HeaderCloneCopyTargetOverview.html");
    else if (Container().workflow == wfCloneComplement)
        file = HtmlFile::Path("HeaderCloneComplementTargetOverview.html");
    return new TarsenHeader(file);
}

QWidget *CloneTargetSetupPage::Content()
{
    // The workflow is read while the content is being constructed, so it must be set before this
    // call.
    m_content = new CloneTargetSetupContent(Container(), m_flag, m_found);
    return m_content;
}

void CloneTargetSetupPage::OnEnter(TransitionEvent &)
{
    // Set on each entry, whichever page led here and whatever the workflow is.
    Container().workflowPos = wpTargetScan;
}

void CloneTargetSetupPage::OnExit(TransitionEvent &event)
{
    // Going back abandons the clone: the workflow, its position and the found radios are all reset
    // together, so that no later page continues with half of the old state. Going forward must
    // keep them, because the following pages choose their texts by the workflow.
    if (event.direction == TransitionEvent::Backward) {
        Container().workflow = wfNone;
        Container().workflowPos = wpReset;
        m_found->Empty();
    }
}
