// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToSecondPeerConfigPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "peer/PeerToSecondPeerConfigContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PeerToSecondPeerConfigPage::rows[] = {
    {TransitionEvent::Backward, Default, "FindTargetDevices", {false, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, Default, "ConfigurationSummary", {true, true, "Main Menu"}, {true, true, "Test"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PeerToSecondPeerConfigPage::PeerToSecondPeerConfigPage(NavigationContainer &container, DevicesFound *found,
                                                       SearchManager *manager)
    : WizardPage(container, "PeerToSecondPeerConfigPage", rows), m_found(found), m_manager(manager)
{}

// The caller takes over the header, which has no parent yet.
QWidget *PeerToSecondPeerConfigPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2PSecondPeer.html"));
}

// The content receives the same m_found that OnExit clears on the way back, so both work on one
// shared device list.
QWidget *PeerToSecondPeerConfigPage::Content()
{
    m_content = new PeerToSecondPeerConfigContent(Container(), m_found, m_manager);
    return m_content;
}

// With no content the exit is allowed. Otherwise the content answers, and through the event
// reference it can influence which row is chosen.
bool PeerToSecondPeerConfigPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

void PeerToSecondPeerConfigPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // The second peer is the target of the pair. Set last, after the content has seen the previous
    // position.
    Container().workflowPos = wpTarget;
}

void PeerToSecondPeerConfigPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
    // Back leads to FindTargetDevices, so the results of the last search are dropped before that
    // page is shown again. The content's OnExit runs first and can still use them. Going forward
    // keeps the list for ConfigurationSummary.
    if (event.direction == TransitionEvent::Backward) {
        m_found->ClearTargets();
        m_found->RemoveAll();
    }
}
