/*
 * Runs the radio scan step for cloning, back-up and restore as a single page, told apart by the
 * container's workflow and workflowPos. Header and OnEnter select texts from that pair, and
 * OnEnter also sets the selection rules that FindDevicesContent checks in CanExit. SetCondition
 * maps the same pair to a row of the table. OnExit restores the preference changed on entry and,
 * when going back, clears radios from the shared device set.
 */
#include "FindCloneDevicesPage.h"

#include "DevicesFound.h"
#include "FindDevicesContent.h"
#include "Preferences.h"
#include "TarsenHeader.h"

#include <iostream>

// Buttons are {enabled, shown, label}; the first row answering an event wins.
const PageTransitionElement FindCloneDevicesPage::rows[] = {
    {TransitionEvent::Backward, 3, "CloneTargetSetup", {false, false, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, 2, "CopyClone", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, 1, "DownloadSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, 0, "UploadSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, 0, "UploadFinish", {true, true, "Back"}, {false, true, "Main Menu"}},
    {TransitionEvent::Forward, 1, "DownloadFinish", {true, true, "Back"}, {false, true, "Main Menu"}},
    {TransitionEvent::Forward, 2, "CloneSourceSummary", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, 3, "CloneTargetConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};

FindCloneDevicesPage::FindCloneDevicesPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "FindCloneDevicesPage", rows),
      m_found(found),
      m_manager(manager)
{
}

QWidget *FindCloneDevicesPage::Header()
{
    const int workflow = Container().workflow;
    const int position = Container().workflowPos;
    std::cout << "FindCloneDevicesPage::Header: workflow pos = " << position << std::endl;
    // Positions 2 and 4 are target scans, 1 and 3 source scans. OnEnter, OnExit and SetCondition
    // use the same split, so a new position must be added in all of them.
    const bool targetStep = position == 2 || position == 4;
    const bool sourceStep = position == 1 || position == 3;
    QString file;
    // Workflow 8 shares the headers of 9. For 8 to 10, a position outside 1 to 4 matches no branch
    // and leaves the name empty; 11 and 12 ignore the position.
    if ((workflow == 8 || workflow == 9) && targetStep)
        file = "./html/HeaderCloneCopyTargetScan.html";
    else if ((workflow == 8 || workflow == 9) && sourceStep)
        file = "./html/HeaderCloneCopySourceScan.html";
    else if (workflow == 10 && targetStep)
        file = "./html/HeaderCloneComplementTargetScan.html";
    else if (workflow == 10 && sourceStep)
        file = "./html/HeaderCloneComplementSourceScan.html";
    else if (workflow == 11)
        file = "./html/HeaderCloneBackupSummary.html";
    else if (workflow == 12)
        file = "./html/HeaderCloneRestoreTargetComplete.html";
    return new TarsenHeader(file);
}

QWidget *FindCloneDevicesPage::Content()
{
    // The placeholder title stands only until OnEnter loads the one for the current step.
    m_content = new FindDevicesContent(Container(), m_found, m_manager, QString("./html/DefaultPlaceHolder.html"));
    return m_content;
}

bool FindCloneDevicesPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

void FindCloneDevicesPage::OnEnter(TransitionEvent &event)
{
    // Paired with the call in OnExit that turns this back on, so each entry needs its exit.
    Preferences::Instance().DynamicPreferences(false);
    const int workflow = Container().workflow;
    const int position = Container().workflowPos;
    const bool targetStep = position == 2 || position == 4;
    const bool sourceStep = position == 1 || position == 3;
    QString title;
    if (m_content)
        m_content->FinderEntryFlag(true);
    if (workflow == 9 || workflow == 10) {
        if (m_content)
            m_content->FinderSingleSelection(true);
        if (targetStep) {
            // Any value other than zero makes the panel's CanExit demand exactly one selected
            // radio before going forward; 17 here and 33 for the source step both do.
            m_found->CheckFlags(17);
            title =
                workflow == 9 ? "./html/CloneCopyTargetScanTitle.html" : "./html/CloneComplementTargetScanTitle.html";
        } else if (sourceStep) {
            m_found->CheckFlags(33);
            title =
                workflow == 9 ? "./html/CloneCopySourceScanTitle.html" : "./html/CloneComplementSourceScanTitle.html";
        }
    } else if (workflow == 11 || workflow == 12) {
        // Zero lifts that demand: the panel then allows leaving with any number of radios
        // selected.
        m_found->CheckFlags(0);
        if (m_content) {
            m_content->FinderSingleSelection(false);
            m_content->FinderSameModelOnly(false);
        }
        title = workflow == 11 ? "./html/CloneSourceBackupScanTitle.html" : "./html/CloneSourceRestoreScanTitle.html";
    }
    if (m_content) {
        // The title is chosen above by workflow and step, and loaded before the panel handles the
        // event.
        m_content->LoadTitle(title);
        m_content->OnEnter(event);
    }
}

void FindCloneDevicesPage::OnExit(TransitionEvent &event)
{
    Preferences::Instance().DynamicPreferences(true);
    if (m_content)
        m_content->OnExit(event);
    // Only a step back clears radios; going forward keeps them for the pages that follow. In
    // workflow 9, going back from position 1 calls Empty(), while from position 2 it calls
    // ClearTargets() and then RemoveAll().
    if (event.direction == TransitionEvent::Backward) {
        const int workflow = Container().workflow;
        const int position = Container().workflowPos;
        if (workflow == 9 || workflow == 10) {
            if (position == 1 || position == 3) {
                m_found->Empty();
            } else if (position == 2 || position == 4) {
                m_found->ClearTargets();
                m_found->RemoveAll();
            }
        } else if (workflow == 11 || workflow == 12) {
            m_found->RemoveAll();
        }
    }
}

void FindCloneDevicesPage::SetCondition(TransitionEvent &event)
{
    // A local copy, so treating workflow 8 as 9 below does not change the container.
    int workflow = Container().workflow;
    const int position = Container().workflowPos;
    if (workflow == 8) {
        // Default for workflow 8 when the position is outside 1 to 4; at position 2 or 4 the code
        // below replaces it with 3.
        event.condition = 2;
        workflow = 9;
    }
    if (workflow == 9 || workflow == 10) {
        if (position == 1 || position == 3)
            event.condition = 2;
        else if (position == 2 || position == 4)
            event.condition = 3;
    } else if (workflow == 11 || workflow == 12) {
        // Back-up and restore are told apart by position, not by workflow: 8 leads forward to
        // "UploadFinish" and 10 to "DownloadFinish". At any other position the event keeps the
        // condition it came with.
        if (position == 8)
            event.condition = 0;
        else if (position == 10)
            event.condition = 1;
    }
}
