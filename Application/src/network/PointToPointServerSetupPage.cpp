// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/PointToPointServerSetupPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "network/PointToPointServerSetupContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToPointServerSetupPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "FindTargetDevices", {false, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToPointServerSetupPage::PointToPointServerSetupPage(NavigationContainer &container, DevicesFound *found)
    : WizardPage(container, "PointToPointServerSetupPage", rows), m_found(found)
{}

// The header is created without a parent and no pointer to it is kept, so the caller has to take
// it over.
QWidget *PointToPointServerSetupPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2PServer.html"));
}

// Each call builds a new panel. The QPointer m_content follows the latest one and turns null when
// that widget is destroyed, which is why the hooks below test it before forwarding.
QWidget *PointToPointServerSetupPage::Content()
{
    m_content = new PointToPointServerSetupContent(Container());
    return m_content;
}

void PointToPointServerSetupPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Set after the content's OnEnter, so the content still sees the position left by the previous
    // page.
    Container().workflowPos = wpTargetScan;
}

void PointToPointServerSetupPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
    // Going back abandons the chosen workflow together with the devices found for it. Going
    // forward keeps both, because FindTargetDevices comes next in the same workflow.
    if (event.direction == TransitionEvent::Backward) {
        Container().workflow = wfNone;
        Container().workflowPos = wpReset;
        m_found->Empty();
    }
}

void PointToPointServerSetupPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
}
