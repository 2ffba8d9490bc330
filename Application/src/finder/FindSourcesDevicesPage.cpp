// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/FindSourcesDevicesPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/CloneRules.h>
#include <tunewright/engine/DevicesFound.h>
#include "finder/FindDevicesContent.h"
#include "PanekitLog.h"
#include "Preferences.h"
#include <tunewright/engine/ScanSummary.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement FindSourcesDevicesPage::rows[] = {
    {TransitionEvent::Backward, cdPointToMulti, "PointToMultiAddClient", {true, true, "Finish"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, cdNetworkSetup, "OneRadioWarning", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdNetworkSetup, "FirstTimeDecision", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, cdPointToMulti, "PointToPointServerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, cdPointToMultiSource, "PointToMultiClientConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, cdPeerToMultiSource, "FirstTimeDecision", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

FindSourcesDevicesPage::FindSourcesDevicesPage(NavigationContainer &container, DevicesFound *found,
                                               SearchManager *manager)
    : WizardPage(container, "FindSourcesDevicesPage", rows), m_found(found), m_manager(manager)
{}

// wfNetworkOther is tested first and needs no position, while the clone workflows are split by
// step. A workflow without a branch, such as wfNetworkSetup, gets a header built from an empty
// name.
QWidget *FindSourcesDevicesPage::Header()
{
    const int workflow = Container().workflow;
    const int position = Container().workflowPos;
    const bool targetStep = position == wpTarget || position == wpTargetScan;
    const bool sourceStep = position == wpSource || position == wpSourceScan;
    QString file;
    if (workflow == wfNetworkOther)
        file = HtmlFile::Path("HeaderCloneCopySourceScan.html");
    else if (workflow == wfCloneCopy && targetStep)
        file = HtmlFile::Path("HeaderCloneCopyTargetScan.html");
    else if (workflow == wfCloneCopy && sourceStep)
        file = HtmlFile::Path("HeaderCloneCopySourceScan.html");
    else if (workflow == wfCloneComplement && targetStep)
        file = HtmlFile::Path("HeaderCloneComplementTargetScan.html");
    else if (workflow == wfCloneComplement && sourceStep)
        file = HtmlFile::Path("HeaderCloneComplementSourceScan.html");
    return new TarsenHeader(file);
}

// This is the same title that OnEnter loads for the network setup, so it is also right when the
// page is entered backward and no title is loaded there.
QWidget *FindSourcesDevicesPage::Content()
{
    m_content = new FindDevicesContent(Container(), m_found, m_manager, HtmlFile::Path("FirstTimeSetupScanTitle.html"));
    return m_content;
}

// Leaving is up to the content, which can refuse and search again if a radio has gone.
bool FindSourcesDevicesPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

// Sets up the list and the finder, then enters the content last, because that step may search or
// show a summary right away.
void FindSourcesDevicesPage::OnEnter(TransitionEvent &event)
{
    Preferences::Instance().DynamicPreferences(false);
    QString title;
    if (m_content)
        m_content->FinderEntryFlag(true);
    // Checks, selection mode and title are set on the way forward. For a workflow other than
    // wfNetworkSetup the title name stays empty, which keeps the title from Content.
    if (event.direction == TransitionEvent::Forward) {
        if (Container().workflow == wfNetworkSetup) {
            m_found->CheckFlags(ScanSummary::ckOneRadio);
            if (m_content)
                m_content->FinderSingleSelection(true);
            title = HtmlFile::Path("FirstTimeSetupScanTitle.html");
        }
        if (m_content)
            m_content->LoadTitle(title);
    }
    if (m_content)
        m_content->OnEnter(event);
}

// The content is left first so that its search is cancelled before the list is cleared.
void FindSourcesDevicesPage::OnExit(TransitionEvent &event)
{
    Preferences::Instance().DynamicPreferences(true);
    if (m_content)
        m_content->OnExit(event);
    // Back gives up everything gathered so far, targets and sources included, whatever the
    // workflow is. Going forward keeps it for the next pages.
    if (event.direction == TransitionEvent::Backward) {
        m_found->ClearTargets();
        m_found->ClearSources();
        m_found->RemoveAll();
    }
}

// Chooses the condition that selects the row of the table. It can also change the workflow in the
// container, so it is more than a query and its effect outlasts the call.
void FindSourcesDevicesPage::SetCondition(TransitionEvent &event)
{
    const int workflow = Container().workflow;
    // Back-up and restore have no row in this table. The event keeps the condition it came with.
    if (workflow == wfBackup || workflow == wfRestore) {
        TW_LOG(lcGui, logError, "Wrong Workflow for Finding Sources");
        return;
    }
    if (event.direction == TransitionEvent::Forward) {
        if (workflow == wfNetworkSetup) {
            // The kind of network is not known until a radio is found. Without one, both the
            // workflow and the condition stay unchanged.
            const sharedptr::SharedPtr<Device> radio = m_found->FoundDevice(QString());
            if (radio) {
                // The radio decides the rest of the wizard: a peer radio turns wfNetworkSetup into
                // wfNetwork6680, another one into wfNetworkOther. From then on, tests for
                // wfNetworkSetup no longer match, so the condition is set here in the same step.
                Container().workflow = CloneRules::IsPeer(*radio) ? wfNetwork6680 : wfNetworkOther;
                event.condition = cdNetworkSetup;
            }
        } else if (workflow == wfPointToMulti && Container().workflowPos == wpSourceScan) {
            event.condition = cdPointToMultiSource;
        } else if (workflow == wfPeerToMulti && Container().workflowPos == wpSourceScan) {
            event.condition = cdPeerToMultiSource;
        }
    } else {
        // The way back needs no position. For wfPointToMulti the condition is cdPointToMulti,
        // which leads to "PointToMultiAddClient", whereas forward from the source scan the same
        // workflow uses cdPointToMultiSource.
        if (workflow == wfNetworkSetup)
            event.condition = cdNetworkSetup;
        else if (workflow == wfPointToMulti)
            event.condition = cdPointToMulti;
    }
}
