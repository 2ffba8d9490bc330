// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneSourceSummaryContent.h"

#include "clone/CloneSourceSummaryPage.h"
#include <tunewright/engine/CloneRules.h>
#include "clone/CloneSteps.h"
#include "frame/HtmlFile.h"
#include "NavigationContainer.h"
#include <tunewright/engine/ScanSummary.h>
#include <tunewright/engine/SearchManager.h>
#include "frame/Workflow.h"

// Shows the radio read at the start of a clone and settles what becomes of it when the user goes
// on. The constructor picks the title, panel and parameters by the container's workflow.
// SetCondition() may change that workflow, turning a working-radio clone into a duplicate or a
// complement, and OnExit() then acts on the new value. SetCondition() therefore has to run before
// OnExit(), or the radio would not be recorded as the source.
CloneSourceSummaryContent::CloneSourceSummaryContent(NavigationContainer &container, DevicesFound *found,
                                                     SearchManager *manager, QWidget *parent)
    : BaseConfigContent(container, found, manager, false, false, parent)
{
    setObjectName("CloneSourceSummaryContent");
    CloneSteps::KeepTableRoom(*this);
    ArrangeBesideTable();
    const int workflow = container.workflow;
    QString panel;
    switch (workflow) {
    case wfCloneWorkingRadio:
        LoadTitle(HtmlFile::Path("CloneWorkingRadioSummaryTitle.html"));
        break;
    case wfCloneCopy:
        LoadTitle(HtmlFile::Path("CloneCopySourceSummaryTitle.html"));
        panel = HtmlFile::Path("CloneCopySourceDevice.html");
        break;
    case wfCloneComplement:
        LoadTitle(HtmlFile::Path("CloneComplementSourceSummaryTitle.html"));
        panel = HtmlFile::Path("CloneComplementSourceDevice.html");
        break;
    default:
        break;
    }
    LoadStatusTemplate(HtmlFile::Path("ReadStatus.html"));
    LoadErrorTemplate(HtmlFile::Path("ConfigStatusError.html"));
    LoadDialogText(HtmlFile::Path("AdvancedDialogReadable.html"));
    ShowSaveButton(false);
    ShowFileSelector(false);

    const DevicePtr radio = SelectedDevice();
    // The panel name is set only for a duplicate or a complement; a working radio has no panel, so
    // the help area is hidden instead.
    if (!panel.isEmpty()) {
        m_deviceHtml = CloneSteps::FillPanel(HtmlFile::Read(panel), radio);
        LoadInformation(m_deviceHtml);
    } else {
        ShowHelp(false);
    }
    // SourceSummary() takes the radio by dereferencing it, so the null test must come first. The
    // operation passed decides which summary is shown.
    if (radio && (workflow == wfCloneCopy || workflow == wfCloneComplement))
        ReplaceParameters(CloneSteps::ReadOnly(
            CloneRules::SourceSummary(*radio, workflow == wfCloneComplement ? CloneRules::Operation::opComplement
                                                                            : CloneRules::Operation::opDuplicate)));
    if (HasPort(radio))
        SetStatus(StatusHtml());
}

QString CloneSourceSummaryContent::StatusHtml()
{
    return CloneSteps::FillPanel(SuccessTemplate(), SelectedDevice());
}

// Deliberately does not call the base: the constructor has already filled the panel for the
// selected radio.
void CloneSourceSummaryContent::OnEnter(TransitionEvent &) {}

void CloneSourceSummaryContent::SetCondition(TransitionEvent &event)
{
    // A duplicate or complement already knows its way; only a working radio needs the decision
    // below.
    if (Navigator().workflow != wfCloneWorkingRadio) {
        event.condition = CloneSourceSummaryPage::cdTargetSetup;
        return;
    }
    const DevicePtr radio = SelectedDevice();
    if (!radio)
        return;
    // The radio itself decides. For example, wrComplement sets wfCloneComplement and wpTargetScan
    // and gives condition 0, which the page's rows lead to "CloneTargetSetup".
    switch (CloneRules::WorkingRadioAction(*radio)) {
    case CloneRules::RadioAction::wrDuplicate:
        Navigator().workflow = wfCloneCopy;
        Navigator().workflowPos = wpTargetScan;
        event.condition = CloneSourceSummaryPage::cdTargetSetup;
        break;
    // The workflow stays wfCloneWorkingRadio, so OnExit() stops after the snapshot and neither
    // closes the port nor records a source.
    case CloneRules::RadioAction::wrNetworkSetup:
        event.condition = CloneSourceSummaryPage::cdNetworkSetup;
        break;
    case CloneRules::RadioAction::wrComplement:
        Navigator().workflow = wfCloneComplement;
        Navigator().workflowPos = wpTargetScan;
        event.condition = CloneSourceSummaryPage::cdTargetSetup;
        break;
    }
}

void CloneSourceSummaryContent::OnExit(TransitionEvent &event)
{
    const DevicePtr radio = SelectedDevice();
    if (!HasPort(radio))
        return;
    if (event.direction != TransitionEvent::Forward)
        return;
    // Comes before the workflow test, so a working radio that goes on to network set-up gets its
    // snapshot as well.
    CloneSteps::SaveSnapshot(radio);
    if (Navigator().workflow == wfCloneWorkingRadio)
        return;
    m_manager->ClosePort(PortOf(radio));
    // From here on the radio counts as the source, and ckNotSource is switched on for the search
    // for the target.
    m_found->AddSource(radio);
    m_found->CheckFlags(ScanSummary::ckNotSource);
}
