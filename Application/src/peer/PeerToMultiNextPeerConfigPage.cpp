// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToMultiNextPeerConfigPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "peer/PeerToMultiNextPeerConfigContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PeerToMultiNextPeerConfigPage::rows[] = {
    {TransitionEvent::Backward, Default, "PeerToMultiNextPeerSetup", {true, true, "Finish"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "ConfigurationSummary", {true, true, "Add A Device"}, {true, true, "Main Menu"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PeerToMultiNextPeerConfigPage::PeerToMultiNextPeerConfigPage(NavigationContainer &container, DevicesFound *found,
                                                             SearchManager *manager)
    : WizardPage(container, "PeerToMultiNextPeerConfigPage", rows), m_found(found), m_manager(manager)
{}

// Uses the same header file as the setup page that asks for the next peer, so an edit to that HTML
// shows on both.
QWidget *PeerToMultiNextPeerConfigPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderPeerToMultipeerAddPeers.html"));
}

// Creates the widget that the later hooks forward to. Its NetworkRadio has the first-radio flag
// false, unlike the page for the first peer, though the arguments passed here are the same.
QWidget *PeerToMultiNextPeerConfigPage::Content()
{
    m_content = new PeerToMultiNextPeerConfigContent(Container(), m_found, m_manager);
    return m_content;
}

// A missing content allows the exit. Otherwise the content may refuse it, or alter the event,
// which it receives by reference.
bool PeerToMultiNextPeerConfigPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

void PeerToMultiNextPeerConfigPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Every further peer is handled as a target, in contrast to wpSource for the first one. The
    // content's OnEnter has already run by now and saw the old value.
    Container().workflowPos = wpTarget;
}

void PeerToMultiNextPeerConfigPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}
