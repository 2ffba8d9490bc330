// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/FindCloneDevicesPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "finder/FindDevicesContent.h"
#include "Preferences.h"
#include <tunewright/engine/ScanSummary.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement FindCloneDevicesPage::rows[] = {
    {TransitionEvent::Backward, cdCloneTarget, "CloneTargetSetup", {false, false, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, cdCloneSource, "CopyClone", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, cdRestore, "DownloadSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, cdBackup, "UploadSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdBackup, "UploadFinish", {true, true, "Back"}, {false, true, "Main Menu"}},
    {TransitionEvent::Forward, cdRestore, "DownloadFinish", {true, true, "Back"}, {false, true, "Main Menu"}},
    {TransitionEvent::Forward, cdCloneSource, "CloneSourceSummary", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdCloneTarget, "CloneTargetConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

FindCloneDevicesPage::FindCloneDevicesPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "FindCloneDevicesPage", rows), m_found(found), m_manager(manager)
{}

// The header follows from the workflow and the step in it. The two position names of a step count
// as one, so wpTarget and wpTargetScan give the same picture. Back-up and restore ignore the
// position. A combination without a branch leaves the file name empty, and the header is built
// from that empty name.
QWidget *FindCloneDevicesPage::Header()
{
    const int workflow = Container().workflow;
    const int position = Container().workflowPos;
    const bool targetStep = position == wpTarget || position == wpTargetScan;
    const bool sourceStep = position == wpSource || position == wpSourceScan;
    QString file;
    // The working-radio clone shares its headers with the plain copy. For example,
    // wfCloneWorkingRadio at wpSourceScan skips this branch, because targetStep is false, and
    // takes the next one.
    if ((workflow == wfCloneWorkingRadio || workflow == wfCloneCopy) && targetStep)
        file = HtmlFile::Path("HeaderCloneCopyTargetScan.html");
    else if ((workflow == wfCloneWorkingRadio || workflow == wfCloneCopy) && sourceStep)
        file = HtmlFile::Path("HeaderCloneCopySourceScan.html");
    else if (workflow == wfCloneComplement && targetStep)
        file = HtmlFile::Path("HeaderCloneComplementTargetScan.html");
    else if (workflow == wfCloneComplement && sourceStep)
        file = HtmlFile::Path("HeaderCloneComplementSourceScan.html");
    else if (workflow == wfBackup)
        file = HtmlFile::Path("HeaderCloneBackupSummary.html");
    else if (workflow == wfRestore)
        file = HtmlFile::Path("HeaderCloneRestoreTargetComplete.html");
    return new TarsenHeader(file);
}

// The title given here is a placeholder, because the real one depends on the workflow and is
// loaded in OnEnter. The widget is handed out without a parent. m_content is a QPointer, so it
// turns null when the widget is destroyed, which is why the other methods test it before use.
QWidget *FindCloneDevicesPage::Content()
{
    m_content = new FindDevicesContent(Container(), m_found, m_manager, HtmlFile::Path("DefaultPlaceHolder.html"));
    return m_content;
}

// The decision is left to the content, which may start a new search and refuse. Without a content
// there is nothing to hold the user back.
bool FindCloneDevicesPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

// Prepares the shared list of radios and the finder for the current workflow, then enters the
// content. The content's own OnEnter must come last, since it may start a search or show a summary
// at once.
void FindCloneDevicesPage::OnEnter(TransitionEvent &event)
{
    // Switched off while this page is shown. OnExit switches it on again, so the two calls must
    // stay paired.
    Preferences::Instance().DynamicPreferences(false);
    const int workflow = Container().workflow;
    const int position = Container().workflowPos;
    const bool targetStep = position == wpTarget || position == wpTargetScan;
    const bool sourceStep = position == wpSource || position == wpSourceScan;
    QString title;
    if (m_content)
        m_content->FinderEntryFlag(true);
    // Both clone workflows take one radio per step, hence the single selection. The step decides
    // which checks apply, and the workflow then picks the title.
    if (workflow == wfCloneCopy || workflow == wfCloneComplement) {
        if (m_content)
            m_content->FinderSingleSelection(true);
        // The flags set here are read again by the content's CanExit, which with any flag set
        // demands exactly one selected radio before going forward.
        if (targetStep) {
            m_found->CheckFlags(ScanSummary::ckSameModel | ScanSummary::ckNotSource);
            title = workflow == wfCloneCopy ? HtmlFile::Path("CloneCopyTargetScanTitle.html")
                                            : HtmlFile::Path("CloneComplementTargetScanTitle.html");
        } else if (sourceStep) {
            m_found->CheckFlags(ScanSummary::ckOneRadio | ScanSummary::ckNotSource);
            title = workflow == wfCloneCopy ? HtmlFile::Path("CloneCopySourceScanTitle.html")
                                            : HtmlFile::Path("CloneComplementSourceScanTitle.html");
        }
    } else if (workflow == wfBackup || workflow == wfRestore) {
        // Back-up and restore put no such conditions on the radios, so several may be selected and
        // models may be mixed.
        m_found->CheckFlags(ScanSummary::ckNone);
        if (m_content) {
            m_content->FinderSingleSelection(false);
            m_content->FinderSameModelOnly(false);
        }
        title = workflow == wfBackup ? HtmlFile::Path("CloneSourceBackupScanTitle.html")
                                     : HtmlFile::Path("CloneSourceRestoreScanTitle.html");
    }
    if (m_content) {
        // The title file is loaded before the content is entered, so the right heading is in place
        // when the first status text appears.
        m_content->LoadTitle(title);
        m_content->OnEnter(event);
    }
}

// Leaves the content first, which cancels a running search, and then clears the list of radios.
// Going forward keeps the list, because the pages that follow work with the radios found here.
void FindCloneDevicesPage::OnExit(TransitionEvent &event)
{
    Preferences::Instance().DynamicPreferences(true);
    if (m_content)
        m_content->OnExit(event);
    if (event.direction == TransitionEvent::Backward) {
        const int workflow = Container().workflow;
        const int position = Container().workflowPos;
        if (workflow == wfCloneCopy || workflow == wfCloneComplement) {
            // Back from the source step empties the whole list. Back from the target step takes
            // the narrower pair of calls below, which drops the targets and the found radios.
            if (position == wpSource || position == wpSourceScan) {
                m_found->Empty();
            } else if (position == wpTarget || position == wpTargetScan) {
                m_found->ClearTargets();
                m_found->RemoveAll();
            }
        } else if (workflow == wfBackup || workflow == wfRestore) {
            m_found->RemoveAll();
        }
    }
}

// Stores the purpose of the scan in the event. Together with the direction it selects a row of the
// table: cdBackup leads to "UploadFinish" when going forward and to "UploadSetup" when going back.
void FindCloneDevicesPage::SetCondition(TransitionEvent &event)
{
    int workflow = Container().workflow;
    const int position = Container().workflowPos;
    // The local copy of the workflow is changed, not the one in the container, so that the clone
    // branch below runs as well. At wpTargetScan that branch replaces cdCloneSource by
    // cdCloneTarget; at a position that is neither source nor target, cdCloneSource stays.
    if (workflow == wfCloneWorkingRadio) {
        event.condition = cdCloneSource;
        workflow = wfCloneCopy;
    }
    if (workflow == wfCloneCopy || workflow == wfCloneComplement) {
        if (position == wpSource || position == wpSourceScan)
            event.condition = cdCloneSource;
        else if (position == wpTarget || position == wpTargetScan)
            event.condition = cdCloneTarget;
    } else if (workflow == wfBackup) {
        event.condition = cdBackup;
    } else if (workflow == wfRestore) {
        // Also after Back from the finished restore (position "restored"): this scan leads
        // to the restore page and back to the restore overview, never to the back-up pages.
        event.condition = cdRestore;
    }
}
