// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackSplashPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "loopback/PointToPointLoopbackSplashContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToPointLoopbackSplashPage::rows[] = {
    {TransitionEvent::Backward, cdLocalSetup, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Backward, cdRemoteSetup, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, cdLocalSetup, "PointToPointLoopbackLocalSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdRemoteSetup, "PointToPointLoopbackRemoteSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToPointLoopbackSplashPage::PointToPointLoopbackSplashPage(NavigationContainer &container, DevicesFound *found,
                                                               SearchManager *manager)
    : WizardPage(container, "PointToPointLoopbackSplashPage", rows), m_found(found), m_manager(manager)
{}

QWidget *PointToPointLoopbackSplashPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderLoopbackOverview.html"));
}

// Has to come before OnEnter, or the entry condition is not stored in the content.
QWidget *PointToPointLoopbackSplashPage::Content()
{
    m_content = new PointToPointLoopbackSplashContent(Container(), m_found, m_manager);
    return m_content;
}

// The content keeps event.condition from here until the user leaves; SetCondition depends on it.
void PointToPointLoopbackSplashPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Holds for both ways out; on the short way to the remote radio, that page's OnEnter then sets
    // wpTargetScan.
    Container().workflowPos = wpSourceScan;
}

// Picks the row for the step. Entered with 1 after a failed test, the content answers
// cdRemoteSetup, and Forward leads to the remote set-up. That skips the local set-up page, and
// with it the clearing of the device list done there. Both Backward rows lead to Control, so the
// condition makes no difference to where Back goes.
void PointToPointLoopbackSplashPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
}
