// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackRemoteSetupPage.h"
#include "frame/HtmlFile.h"

#include "loopback/PointToPointLoopbackRemoteSetupContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToPointLoopbackRemoteSetupPage::rows[] = {
    {TransitionEvent::Backward, Default, "PointToPointLoopbackLocalSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "PointToPointLoopback", {true, true, "Back"}, {true, true, "Main Menu"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToPointLoopbackRemoteSetupPage::PointToPointLoopbackRemoteSetupPage(NavigationContainer &container)
    : WizardPage(container, "PointToPointLoopbackRemoteSetupPage", rows)
{}

QWidget *PointToPointLoopbackRemoteSetupPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderLoopbackRemote.html"));
}

// Creates the content without a parent and watches it through a QPointer, so a widget deleted
// elsewhere leaves null here, not a dangling pointer.
QWidget *PointToPointLoopbackRemoteSetupPage::Content()
{
    m_content = new PointToPointLoopbackRemoteSetupContent(Container());
    return m_content;
}

// The content class declares no OnEnter of its own, so this call runs the inherited one.
void PointToPointLoopbackRemoteSetupPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Moves the position on to the target scan for both directions, so coming back from the test
    // resets it from wpSummary. The content's OnEnter has already run by then.
    Container().workflowPos = wpTargetScan;
}
