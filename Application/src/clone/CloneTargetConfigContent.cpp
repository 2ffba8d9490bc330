// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneTargetConfigContent.h"

#include <tunewright/engine/CloneRules.h>
#include "clone/CloneSteps.h"
#include <tunewright/engine/ConfigurationWriter.h>
#include "frame/HtmlFile.h"
#include "NavigationContainer.h"
#include <tunewright/engine/ScanSummary.h>
#include <tunewright/engine/SearchManager.h>
#include "frame/Workflow.h"

// Prepares the target radio's page in the constructor and leaves the writing to the base class.
// The constructor loads the workflow's texts, shows the radio as found and proposes values derived
// from the first recorded source; without a target, a source or a matching workflow it stops at
// noSourceText with Save disabled. With a proposal, OnEnter blocks the way forward, which the base
// opens after a successful write. OnExit cancels the writer and, going forward, saves a snapshot,
// closes the port and records the radio as a target.
const char *const CloneTargetConfigContent::noSourceText =
    "<p>No working radio was read in this workflow, so there is nothing to copy. Go back to the "
    "main menu and start the clone again.</p>";

CloneTargetConfigContent::CloneTargetConfigContent(NavigationContainer &container, DevicesFound *found,
                                                   SearchManager *manager, QWidget *parent)
    : BaseConfigContent(container, found, manager, false, false, parent)
{
    setObjectName("CloneTargetConfigContent");
    CloneSteps::KeepTableRoom(*this);
    ArrangeBesideTable();
    const int workflow = container.workflow;
    LoadTitle(workflow == wfCloneComplement ? HtmlFile::Path("CloneComplementTargetConfigTitle.html")
                                            : HtmlFile::Path("CloneCopyTargetConfigTitle.html"));
    LoadStatusTemplate(HtmlFile::Path("ConfigStatusSuccess.html"));
    // This also resets the status box through ShowIdleStatus, so it has to come before the
    // SetStatus call below.
    LoadErrorTemplate(HtmlFile::Path("ConfigStatusError.html"));
    LoadDialogText(HtmlFile::Path("AdvancedDialogReadable.html"));
    ShowFileSelector(false);
    ShowAdvancedButton(false);

    const DevicePtr target = SelectedDevice();
    if (HasPort(target)) {
        const bool peer = CloneRules::RoleOf(*target) == ParametersList::rolePeer;
        m_deviceHtml = HtmlFile::Read(peer ? HtmlFile::Path("EndDevicePeer.html") : HtmlFile::Path("EndDevice.html"));
        // The radio as found, its role included; the status after the write shows the new one.
        m_deviceHtml = CloneSteps::FillPanel(m_deviceHtml, target);
        // Passes filled HTML, not a path. When it cannot be read as a file, LoadInformation shows
        // it as it stands and RefreshPanel leaves it alone after the write.
        LoadInformation(m_deviceHtml);
    }

    const QList<DevicePtr> sources = m_found ? m_found->Sources() : QList<DevicePtr>();
    if (!target || sources.isEmpty() || !sources.first() ||
        (workflow != wfCloneCopy && workflow != wfCloneComplement)) {
        SetWriteMode(false);
        SetStatus(noSourceText);
        return;
    }
    m_hasProposal = true;
    ParametersList proposal = CloneRules::TargetProposal(*sources.first(), workflow == wfCloneComplement
                                                                               ? CloneRules::Operation::opComplement
                                                                               : CloneRules::Operation::opDuplicate);
    // The write never takes identity and MAC address, so the table shows the ones the radio keeps.
    proposal.identity.value = target->Identity();
    // Must follow TargetProposal, which starts from the source radio, and precede
    // ReplaceParameters, which builds the table from this list.
    proposal.macAddress.value = target->MacAddress();
    ReplaceParameters(CloneSteps::ReadOnly(proposal));
    SetWriteMode(true);
}

QString CloneTargetConfigContent::StatusHtml()
{
    return CloneSteps::FillPanel(SuccessTemplate(), SelectedDevice());
}

void CloneTargetConfigContent::OnEnter(TransitionEvent &)
{
    // Nothing may go on until the radio holds the proposal.
    if (m_hasProposal)
        RightEnabled(false);
}

void CloneTargetConfigContent::OnExit(TransitionEvent &event)
{
    Writer()->Cancel();
    const DevicePtr target = SelectedDevice();
    if (!HasPort(target))
        return;
    // Going back, or leaving without a reachable radio, records nothing: only the writer is
    // cancelled.
    if (event.direction != TransitionEvent::Forward)
        return;
    CloneSteps::SaveSnapshot(target);
    m_manager->ClosePort(PortOf(target));
    m_found->AddTarget(target);
    m_found->CheckFlags(ScanSummary::ckNone);
}
