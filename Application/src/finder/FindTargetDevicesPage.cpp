// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/FindTargetDevicesPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "finder/FindDevicesContent.h"
#include "PanekitLog.h"
#include "Preferences.h"
#include <tunewright/engine/ScanSummary.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement FindTargetDevicesPage::rows[] = {
    {TransitionEvent::Backward, cdPeerToMulti, "PeerToMultiNextPeerSetup", {true, true, "Finish"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, cdPointToMulti, "PointToMultiAddClient", {true, true, "Finish"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, cdPeerToPeer, "PeerToSecondPeerSetup", {true, true, "Main Menu"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, cdPointToPoint, "PointToPointServerSetup", {true, true, "Main Menu"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdPointToPoint, "PointToPointServerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, cdPeerToPeer, "PeerToSecondPeerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, cdPointToMulti, "PointToMultiClientConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, cdPeerToMulti, "PeerToMultiNextPeerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

FindTargetDevicesPage::FindTargetDevicesPage(NavigationContainer &container, DevicesFound *found,
                                             SearchManager *manager)
    : WizardPage(container, "FindTargetDevicesPage", rows), m_found(found), m_manager(manager)
{}

// The four network workflows have one header each, regardless of the position. For
// wfCloneComplement the step decides between target and source. Other workflows leave the file
// name empty.
QWidget *FindTargetDevicesPage::Header()
{
    const int workflow = Container().workflow;
    const int position = Container().workflowPos;
    QString file;
    switch (workflow) {
    case wfPointToPoint:
        file = HtmlFile::Path("HeaderP2PServer.html");
        break;
    case wfPeerToPeer:
        file = HtmlFile::Path("HeaderP2PSecondPeer.html");
        break;
    case wfPointToMulti:
        file = HtmlFile::Path("HeaderP2MPClient.html");
        break;
    case wfPeerToMulti:
        file = HtmlFile::Path("HeaderPeerToMultipeerAddPeers.html");
        break;
    case wfCloneComplement:
        if (position == wpTarget || position == wpTargetScan)
            file = HtmlFile::Path("HeaderCloneComplementTargetScan.html");
        else if (position == wpSource || position == wpSourceScan)
            file = HtmlFile::Path("HeaderCloneComplementSourceScan.html");
        break;
    default:
        break;
    }
    return new TarsenHeader(file);
}

// The placeholder title and the flag set here are starting values. OnEnter sets both anew for the
// four network workflows, while another workflow keeps them.
QWidget *FindTargetDevicesPage::Content()
{
    m_content = new FindDevicesContent(Container(), m_found, m_manager, HtmlFile::Path("DefaultPlaceHolder.html"));
    m_found->CheckFlags(ScanSummary::ckClientA);
    return m_content;
}

// Passed on to the content, which for a forward step needs one selected radio that is still
// reachable.
bool FindTargetDevicesPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

// Sets the checks and the title for the kind of network, then enters the content. The flags must
// be in place first, since the content may show a summary immediately.
void FindTargetDevicesPage::OnEnter(TransitionEvent &event)
{
    Preferences::Instance().DynamicPreferences(false);
    const int workflow = Container().workflow;
    QString title;
    switch (workflow) {
    case wfPointToPoint:
        // The flags are combined with a bitwise or, so all three conditions are set together: one
        // radio, the same model, and not the source.
        m_found->CheckFlags(ScanSummary::ckOneRadio | ScanSummary::ckSameModel | ScanSummary::ckNotSource);
        title = HtmlFile::Path("PointToPointTargetScanTitle.html");
        break;
    case wfPeerToPeer:
        m_found->CheckFlags(ScanSummary::ckOneRadio | ScanSummary::ckSameModel | ScanSummary::ckNotSource);
        title = HtmlFile::Path("PeerToPeerTargetScanTitle.html");
        break;
    case wfPointToMulti:
        // A multi-radio network passes through this page once per client, so a radio already taken
        // as a target is excluded too. The same holds for wfPeerToMulti below.
        m_found->CheckFlags(ScanSummary::ckOneRadio | ScanSummary::ckSameModel | ScanSummary::ckNotTarget |
                            ScanSummary::ckNotSource);
        title = HtmlFile::Path("PointToMultipointTargetScanTitle.html");
        break;
    case wfPeerToMulti:
        m_found->CheckFlags(ScanSummary::ckOneRadio | ScanSummary::ckSameModel | ScanSummary::ckNotTarget |
                            ScanSummary::ckNotSource);
        title = HtmlFile::Path("PeerToMultiTargetScanTitle.html");
        break;
    default:
        break;
    }
    if (m_content) {
        // This range test relies on the numeric order of the workflow constants. A constant
        // numbered between these two would get single selection as well, so keep that in mind when
        // adding one.
        if (workflow >= wfPointToPoint && workflow <= wfPeerToMulti)
            m_content->FinderSingleSelection(true);
        // For a workflow not handled above the name is empty, and the placeholder from Content
        // stays.
        m_content->LoadTitle(title);
        m_content->OnEnter(event);
    }
}

// Undoes the preference change of OnEnter and stops the search by way of the content, then clears
// the list if the user goes back.
void FindTargetDevicesPage::OnExit(TransitionEvent &event)
{
    Preferences::Instance().DynamicPreferences(true);
    if (m_content)
        m_content->OnExit(event);
    if (event.direction == TransitionEvent::Backward) {
        const int workflow = Container().workflow;
        // A two-radio network has a single target, so going back drops it along with the found
        // radios.
        if (workflow == wfPointToPoint || workflow == wfPeerToPeer) {
            m_found->ClearTargets();
            m_found->RemoveAll();
        } else if (workflow == wfPointToMulti || workflow == wfPeerToMulti) {
            // Here the targets are not cleared, because they may include clients or peers added in
            // earlier rounds. Clearing them would make the ckNotTarget check forget those radios.
            m_found->RemoveAll();
        }
    }
}

// One condition per network serves both directions, as the event carries the direction itself. For
// wfPeerToPeer, cdPeerToPeer leads back to "PeerToSecondPeerSetup" and forward to
// "PeerToSecondPeerConfig".
void FindTargetDevicesPage::SetCondition(TransitionEvent &event)
{
    switch (Container().workflow) {
    case wfPointToPoint:
        event.condition = cdPointToPoint;
        break;
    case wfPeerToPeer:
        event.condition = cdPeerToPeer;
        break;
    case wfPointToMulti:
        event.condition = cdPointToMulti;
        break;
    case wfPeerToMulti:
        event.condition = cdPeerToMulti;
        break;
    // These workflows have no row in the table, so the call is logged and the condition stays as
    // it came.
    case wfNetworkSetup:
    case wfBackup:
    case wfRestore:
        TW_LOG(lcGui, logError, "Wrong Workflow for Finding Sources");
        break;
    // Remaining workflows also leave the condition unchanged, but without a log entry.
    default:
        break;
    }
}
