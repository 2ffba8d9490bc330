// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "loopback/PointToPointLoopbackContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToPointLoopbackPage::rows[] = {
    {TransitionEvent::Backward, cdRemoteSetup, "PointToPointLoopbackRemoteSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, cdTroubleshoot, "PointToPointLoopbackRestart", {false, false, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToPointLoopbackPage::PointToPointLoopbackPage(NavigationContainer &container, DevicesFound *found,
                                                   SearchManager *manager)
    : WizardPage(container, "PointToPointLoopback", rows), m_found(found), m_manager(manager)
{}

QWidget *PointToPointLoopbackPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderLoopbackTest.html"));
}

// Has to run before the event methods below can reach the test: until then m_content is null and
// they skip it.
QWidget *PointToPointLoopbackPage::Content()
{
    m_content = new PointToPointLoopbackContent(Container(), m_found, m_manager);
    return m_content;
}

// The content can refuse the step, for either direction; with no content left there is nothing to
// hold the user back, so the answer is true.
bool PointToPointLoopbackPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

void PointToPointLoopbackPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Set after the content's OnEnter, which therefore still finds the previous position in the
    // container.
    Container().workflowPos = wpSummary;
}

void PointToPointLoopbackPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}

// The two Backward rows differ only in condition and target: 0 leads to the remote set-up, 1 to
// the restart page. The content gets the event here so that it can set that value; without content
// the condition stays as the caller passed it.
void PointToPointLoopbackPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
}
