// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToSecondPeerSetupPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "peer/PeerToSecondPeerSetupContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PeerToSecondPeerSetupPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "FindTargetDevices", {false, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PeerToSecondPeerSetupPage::PeerToSecondPeerSetupPage(NavigationContainer &container, DevicesFound *found)
    : WizardPage(container, "PeerToSecondPeerSetupPage", rows), m_found(found)
{}

QWidget *PeerToSecondPeerSetupPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2PSecondPeer.html"));
}

QWidget *PeerToSecondPeerSetupPage::Content()
{
    // Each call makes a new widget, and the member keeps only a QPointer to it. That pointer turns
    // null when the widget is destroyed elsewhere, which is why the event methods below test it
    // before passing an event on.
    m_content = new PeerToSecondPeerSetupContent(Container());
    return m_content;
}

void PeerToSecondPeerSetupPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Set on entry from either direction, so coming back from the device search puts the position
    // back as well.
    Container().workflowPos = wpTargetScan;
}

void PeerToSecondPeerSetupPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
    // Going back gives up the workflow: its kind, its position and the devices found so far are
    // all reset. Going forward leaves the three untouched for the pages that follow.
    if (event.direction == TransitionEvent::Backward) {
        Container().workflow = wfNone;
        Container().workflowPos = wpReset;
        m_found->Empty();
    }
}

void PeerToSecondPeerSetupPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
}
