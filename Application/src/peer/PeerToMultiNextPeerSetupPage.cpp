// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToMultiNextPeerSetupPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "peer/PeerToMultiNextPeerSetupContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PeerToMultiNextPeerSetupPage::rows[] = {
    {TransitionEvent::Backward, cdPeerAdded, "ConfigurationSummary", {true, true, "Add A Device"}, {true, true, "Main Menu"}},
    {TransitionEvent::Backward, Default, "PeerToMultiFirstPeerSetup", {false, false, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "FindTargetDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PeerToMultiNextPeerSetupPage::PeerToMultiNextPeerSetupPage(NavigationContainer &container, DevicesFound *found)
    : WizardPage(container, "PeerToMultiNextPeerSetupPage", rows), m_found(found)
{}

// Creates a fresh header on each call and leaves it to the caller.
QWidget *PeerToMultiNextPeerSetupPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderPeerToMultipeerAddPeers.html"));
}

QWidget *PeerToMultiNextPeerSetupPage::Content()
{
    m_content = new PeerToMultiNextPeerSetupContent(Container());
    return m_content;
}

// The content is asked first, so that the condition set here has the last word. Going back with
// one source in m_found gives cdPeerAdded (1), which selects the ConfigurationSummary row; with no
// sources the condition is left alone and the Default row leads to PeerToMultiFirstPeerSetup. The
// condition is set even when the content refuses the exit.
bool PeerToMultiNextPeerSetupPage::CanExit(TransitionEvent &event)
{
    const bool canExit = m_content ? m_content->CanExit(event) : true;
    if (event.direction == TransitionEvent::Backward && !m_found->Sources().isEmpty())
        event.condition = cdPeerAdded;
    return canExit;
}

void PeerToMultiNextPeerSetupPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    Container().workflowPos = wpTargetScan;
}

// The content overwrites the condition with cdNextPeer (5) in both directions, so a cdPeerAdded
// set in CanExit does not reach the next page.
void PeerToMultiNextPeerSetupPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}
