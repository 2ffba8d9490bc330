// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToFirstPeerConfigPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "peer/PeerToFirstPeerConfigContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PeerToFirstPeerConfigPage::rows[] = {
    {TransitionEvent::Backward, Default, "PointToPointSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "PeerToSecondPeerSetup", {true, true, "Main Menu"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PeerToFirstPeerConfigPage::PeerToFirstPeerConfigPage(NavigationContainer &container, DevicesFound *found,
                                                     SearchManager *manager)
    : WizardPage(container, "PeerToFirstPeerConfigPage", rows), m_found(found), m_manager(manager)
{}

// Keeps no pointer to the header it creates, so the caller must adopt it.
QWidget *PeerToFirstPeerConfigPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2PFirstPeer.html"));
}

// Passes the page's own device list and search manager on to the content, so both must outlive the
// widget as well as the page. The default selectorFlag of false applies.
QWidget *PeerToFirstPeerConfigPage::Content()
{
    m_content = new PeerToFirstPeerConfigContent(Container(), m_found, m_manager);
    return m_content;
}

// The content decides whether the page may be left; without one, leaving is not blocked. The event
// goes by reference, so the content can also change its condition, which this page never does
// itself.
bool PeerToFirstPeerConfigPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

void PeerToFirstPeerConfigPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Marks the first radio's stage; the second peer's page uses wpTarget instead. It comes after
    // the content's OnEnter, which therefore still sees the earlier position.
    Container().workflowPos = wpSource;
}

void PeerToFirstPeerConfigPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}
