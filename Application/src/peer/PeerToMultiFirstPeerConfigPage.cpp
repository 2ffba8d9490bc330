// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToMultiFirstPeerConfigPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "peer/PeerToMultiFirstPeerConfigContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PeerToMultiFirstPeerConfigPage::rows[] = {
    {TransitionEvent::Backward, Default, "PeerToMultiSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "PeerToMultiNextPeerSetup", {false, false, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PeerToMultiFirstPeerConfigPage::PeerToMultiFirstPeerConfigPage(NavigationContainer &container, DevicesFound *found,
                                                               SearchManager *manager)
    : WizardPage(container, "PeerToMultiFirstPeerConfigPage", rows), m_found(found), m_manager(manager)
{}

// The new header has no parent and is not stored here, so its lifetime is the caller's concern.
QWidget *PeerToMultiFirstPeerConfigPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderPeerToMultipeerPeer1.html"));
}

// Must run before the hooks below can reach a content, since the constructor leaves m_content
// null. A repeated call redirects them to the newest widget, and the earlier one is not deleted
// here.
QWidget *PeerToMultiFirstPeerConfigPage::Content()
{
    m_content = new PeerToMultiFirstPeerConfigContent(Container(), m_found, m_manager);
    return m_content;
}

// Returns the content's verdict, or true when there is no content, so that a page whose widget is
// already gone cannot trap the user.
bool PeerToMultiFirstPeerConfigPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

void PeerToMultiFirstPeerConfigPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // The first peer counts as the source, while further peers are entered with wpTarget. Written
    // last, so it replaces any position the content may have set in its own OnEnter.
    Container().workflowPos = wpSource;
}

// Cleanup is left to the content: the found devices are untouched in either direction, so they are
// still there for the next page.
void PeerToMultiFirstPeerConfigPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}
