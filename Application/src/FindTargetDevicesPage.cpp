/*
 * Wizard page that scans for target radios and adapts to the workflow number held by the
 * navigation container. Header and Content build its widgets; OnEnter then hands DevicesFound the
 * checks and loads the title for workflows 4 to 7, and OnExit undoes the preference switch made on
 * entry. SetCondition turns the workflow into a condition from 0 to 3, which together with the
 * direction selects a row of the table. Workflow 6, for example, gives condition 2, so Forward
 * leads to "PointToMultiClientConfig" and Backward to "PointToMultiAddClient".
 */
#include "FindTargetDevicesPage.h"

#include "DevicesFound.h"
#include "FindDevicesContent.h"
#include "LoggerTS.h"
#include "Preferences.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
const PageTransitionElement FindTargetDevicesPage::rows[] = {
    {TransitionEvent::Backward, 3, "PeerToMultiNextPeerSetup", {true, true, "Finish"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, 2, "PointToMultiAddClient", {true, true, "Finish"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, 1, "PeerToSecondPeerSetup", {true, true, "Main Menu"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, 0, "PointToPointServerSetup", {true, true, "Main Menu"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, 0, "PointToPointServerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, 1, "PeerToSecondPeerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, 2, "PointToMultiClientConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, 3, "PeerToMultiNextPeerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};

FindTargetDevicesPage::FindTargetDevicesPage(NavigationContainer &container, DevicesFound *found,
                                             SearchManager *manager)
    : WizardPage(container, "FindTargetDevicesPage", rows),
      m_found(found),
      m_manager(manager)
{
}

QWidget *FindTargetDevicesPage::Header()
{
    const int workflow = Container().workflow;
    const int position = Container().workflowPos;
    QString file;
    switch (workflow) {
    case 4: file = "./html/HeaderP2PServer.html"; break;
    case 5: file = "./html/HeaderP2PSecondPeer.html"; break;
    case 6: file = "./html/HeaderP2MPClient.html"; break;
    case 7: file = "./html/HeaderPeerToMultipeerAddPeers.html"; break;
    // In workflow 10 the position decides: 2 and 4 take the target header, 1 and 3 the source
    // header, and another position leaves the file name empty.
    case 10:
        if (position == 2 || position == 4)
            file = "./html/HeaderCloneComplementTargetScan.html";
        else if (position == 1 || position == 3)
            file = "./html/HeaderCloneComplementSourceScan.html";
        break;
    default: break;
    }
    return new TarsenHeader(file);
}

QWidget *FindTargetDevicesPage::Content()
{
    m_content = new FindDevicesContent(Container(), m_found, m_manager, QString("./html/DefaultPlaceHolder.html"));
    // Starting value only: OnEnter passes other flags for workflows 4 to 7 and none for the rest.
    m_found->CheckFlags(4);
    return m_content;
}

bool FindTargetDevicesPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

void FindTargetDevicesPage::OnEnter(TransitionEvent &event)
{
    // Off while the page is open. OnExit turns it on again in both directions, so the two calls
    // must stay paired.
    Preferences::Instance().DynamicPreferences(false);
    const int workflow = Container().workflow;
    QString title;
    switch (workflow) {
    case 4:
        m_found->CheckFlags(49);
        title = "./html/PointToPointTargetScanTitle.html";
        break;
    case 5:
        m_found->CheckFlags(49);
        title = "./html/PeerToPeerTargetScanTitle.html";
        break;
    case 6:
        // 51 is 49 with the bit of value 2 added; workflows 6 and 7 pass it, 4 and 5 pass plain
        // 49.
        m_found->CheckFlags(51);
        title = "./html/PointToMultipointTargetScanTitle.html";
        break;
    case 7:
        m_found->CheckFlags(51);
        title = "./html/PeerToMultiTargetScanTitle.html";
        break;
    default: break;
    }
    if (m_content) {
        if (workflow >= 4 && workflow <= 7)
            m_content->FinderSingleSelection(true);
        // For a workflow outside 4 to 7 the name is still empty here, and LoadTitle then keeps the
        // title already shown.
        m_content->LoadTitle(title);
        m_content->OnEnter(event);
    }
}

void FindTargetDevicesPage::OnExit(TransitionEvent &event)
{
    Preferences::Instance().DynamicPreferences(true);
    if (m_content)
        m_content->OnExit(event);
    // Going Forward keeps the found radios for the configuration page that follows. Going back
    // removes them, and workflows 4 and 5 clear the targets first.
    if (event.direction == TransitionEvent::Backward) {
        const int workflow = Container().workflow;
        if (workflow == 4 || workflow == 5) {
            m_found->ClearTargets();
            m_found->RemoveAll();
        } else if (workflow == 6 || workflow == 7) {
            m_found->RemoveAll();
        }
    }
}

void FindTargetDevicesPage::SetCondition(TransitionEvent &event)
{
    // Workflows 1, 11 and 12 are logged as errors and, like unlisted ones, leave event.condition
    // as it was.
    switch (Container().workflow) {
    case 4: event.condition = 0; break;
    case 5: event.condition = 1; break;
    case 6: event.condition = 2; break;
    case 7: event.condition = 3; break;
    case 1:
    case 11:
    case 12: TW_LOG(logError, "Wrong Workflow for Finding Sources"); break;
    default: break;
    }
}
