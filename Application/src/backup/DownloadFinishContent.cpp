// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/DownloadFinishContent.h"

#include <tunewright/engine/CloneRules.h>
#include "clone/CloneSteps.h"
#include <tunewright/engine/ConfigurationWriter.h>
#include "frame/FileDialog.h"
#include "FileSelector.h"
#include "frame/HtmlFile.h"
#include "PanekitLog.h"
#include "MirelDevice.h"
#include <tunewright/engine/ProfileStore.h>
#include <tunewright/engine/RadioSettings.h>
#include <tunewright/engine/SearchManager.h>
#include <tunewright/engine/SettingsPlan.h>

#include <QBoxLayout>
#include <QFileInfo>
#include <QLayout>
#include <QPushButton>

#include <memory>

// Two routes, a profile picked in the folder list and a file opened from anywhere, clear the
// earlier choice, load the new one and meet in Offer(), which applies the restore rules and fills
// the table. Failures on either route go through Refuse(), which turns saving off and shows the
// reason. A settings file is first planned onto the radio, and its entries are kept so that
// PlanWrite() can plan them again at the write. Both routes need m_model, so DeviceSelected() has
// to run before a file is loaded; OnEnter() keeps that order.
DownloadFinishContent::DownloadFinishContent(NavigationContainer &container, DevicesFound *found,
                                             SearchManager *manager, QWidget *parent)
    : BaseConfigContent(container, found, manager, false, false, parent)
{
    setObjectName("DownloadFinishContent");
    CloneSteps::KeepTableRoom(*this);
    ArrangeBesideTable();
    LoadTitle(HtmlFile::Path("CloneRestoreFinishTitle.html"));
    LoadStatusTemplate(HtmlFile::Path("ConfigStatusSuccess.html"));
    LoadErrorTemplate(HtmlFile::Path("ConfigStatusError.html"));
    LoadDialogText(HtmlFile::Path("AdvancedDialogReadable.html"));
    SetRestoreMode(false);
    ShowAdvancedButton(false);

    // Looked up among this widget's children, so the base constructor must have made the selector
    // by now; everything below relies on it.
    m_selector = findChild<FileSelector *>();
    // The folder and a few rows of the list only, in lines of the current font; the
    // parameters keep the room.
    m_selector->setMaximumHeight(7 * m_selector->fontMetrics().lineSpacing());
    // Profiles are read here, with their checks, not by the base's unchecked reader.
    disconnect(m_selector, &FileSelector::FileChanged, this, &BaseConfigContent::ProfileSelected);
    // The common folder is only a start: DeviceSelected() narrows the list to the radio's model.
    m_selector->FullPath(ProfileStore::UsersFolder());
    m_selector->ShowList(true);
    connect(m_selector, &FileSelector::ProfileSelectionChanged, this, &DownloadFinishContent::OnProfileSelected,
            Qt::UniqueConnection);
    // The slot has the same name as the base's signal and hides it in this class, so the signal
    // has to be named through BaseConfigContent.
    connect(this, &BaseConfigContent::RadioWritten, this, &DownloadFinishContent::RadioWritten);
    // Besides the folder's list: a profile or a settings file from anywhere.
    m_openFile = new QPushButton("Open a file…", m_selector->parentWidget());
    m_openFile->setObjectName("openProfileFile");
    // The button goes right after the selector: with the selector at index 2 it is inserted at 3.
    // In a layout that is not a box the cast gives null and the button is only a child of the same
    // parent.
    if (auto *box = qobject_cast<QBoxLayout *>(m_selector->parentWidget()->layout()))
        box->insertWidget(box->indexOf(m_selector) + 1, m_openFile, 0, Qt::AlignLeft);
    connect(m_openFile, &QPushButton::clicked, this, &DownloadFinishContent::OpenFileActivated);

    // A radio without a port leaves the table as the base made it.
    const DevicePtr radio = SelectedDevice();
    if (HasPort(radio))
        ReplaceParameters(CloneSteps::AsRead(*radio));
    // Filled again after the write: the panel tells the radio as restored.
    PanelFrom([panel = HtmlFile::Read(HtmlFile::Path("RestoreDevice.html"))](const DevicePtr &device) {
        return CloneSteps::FillPanel(panel, device);
    });
}

// The radio is looked up at each call, so the text tells its state at that moment and not at
// construction.
QString DownloadFinishContent::StatusHtml()
{
    return CloneSteps::FillPanel(SuccessTemplate(), SelectedDevice());
}

void DownloadFinishContent::OnEnter(TransitionEvent &)
{
    const DevicePtr radio = SelectedDevice();
    if (radio)
        DeviceSelected(PortOf(radio));
    // The settings from before a write, chosen on the history page.
    const QString preset = m_found ? m_found->TakePresetProfile() : QString();
    // Has to follow DeviceSelected(), which sets m_model: OpenFile() refuses while the model is
    // empty. Without a radio the preset is taken but not used.
    if (radio && !preset.isEmpty())
        OpenFile(preset);
}

// An unknown port changes nothing. Otherwise the model is stored first, since the listing here and
// the later loads use it.
void DownloadFinishContent::DeviceSelected(QString port)
{
    const DevicePtr radio = m_found ? m_found->Entry(port).device : DevicePtr();
    if (!radio)
        return;
    m_model = QString::fromStdString(radio->Model());
    if (!CloneSteps::ListProfilesOf(*m_selector, m_model)) {
        // Without a profile folder there is nothing to pick, so the selector is disabled as well
        // as saving.
        SetFileSelectorEnabled(false);
        Refuse(CloneRules::RestoreCheck::rcNoProfile,
               QStringLiteral("This radio reports the model text \"%1\", which names no profile folder.").arg(m_model));
        return;
    }
    // Undoes the disabling left by an earlier radio whose model had no folder.
    SetFileSelectorEnabled(true);
}

// Takes back what DeviceSelected() set in the selector and returns to the folder the constructor
// started with.
void DownloadFinishContent::DeviceUnselected(QString)
{
    SetSaveEnabled(false);
    m_selector->SelectorComparator(nullptr);
    m_selector->FullPath(ProfileStore::UsersFolder());
}

void DownloadFinishContent::Refuse(CloneRules::RestoreCheck rule, const QString &detail)
{
    const QString ruleText = CloneRules::RestoreRefusal(rule);
    // For rcNoProfile the detail is already the whole reason. For the other rules it only names
    // the file, so the rule's text is added, as in "profile a.prf: " followed by the rule.
    m_refusal = rule == CloneRules::RestoreCheck::rcNoProfile ? detail : detail + ": " + ruleText;
    SetSaveEnabled(false);
    RightEnabled(false);
    TW_LOG(lcGui, logError, "Restore Device: " << ruleText.toStdString() << " " << detail.toStdString());
    // Escaped only here, because the detail can hold file names and model text; m_refusal stays
    // plain for its readers.
    SetStatus("<p><b>This profile cannot be restored.</b></p><p>" + m_refusal.toHtmlEscaped() + "</p>");
}

void DownloadFinishContent::OnProfileSelected(QString name)
{
    // Cleared before any return, so a failed choice cannot leave the earlier one behind. Entries
    // left from a settings file would also make PlanWrite() write that file instead of the
    // profile.
    m_fileSettings.clear();
    m_settingsPath.clear();
    m_profile = DevicePtr();
    m_refusal.clear();
    SetStatus(QString());
    // An empty name means that no profile is chosen: saving goes off, without a refusal.
    if (name.isEmpty()) {
        SetSaveEnabled(false);
        return;
    }
    const DevicePtr radio = SelectedDevice();
    // A refused profile never leaves its settings in the table.
    if (radio)
        ReplaceParameters(CloneSteps::AsRead(*radio));
    // The list gives a bare file name, so the selector's folder is put before it: folder "/p/M1"
    // and name "a.prf" load "/p/M1/a.prf".
    ProfileStore::LoadResult loaded = ProfileStore::Load(m_selector->FullPath() + "/" + name, m_model);
    if (!loaded.device) {
        Refuse(CloneRules::RestoreCheck::rcNoProfile, loaded.reason);
        return;
    }
    // release() moves ownership from the load result to the DevicePtr, which Offer() then stores.
    const DevicePtr profile(loaded.device.release());
    Offer(profile, "profile " + name);
}

// Leaves m_profile set when the restore is allowed and null when it is refused; OpenFile() reads
// the outcome from that.
void DownloadFinishContent::Offer(const DevicePtr &profile, const QString &what)
{
    m_profile = profile;
    const DevicePtr radio = SelectedDevice();
    // Either pointer may be null here. The dereferences below are reached only on rcAllowed, so
    // that answer has to mean that both devices exist.
    const CloneRules::RestoreCheck check = CloneRules::CheckRestore(radio.get(), m_profile.get());
    if (check != CloneRules::RestoreCheck::rcAllowed) {
        m_profile = DevicePtr();
        // Offer() may have been given a settings file's target; its entries must go with it, or
        // PlanWrite() would still plan them.
        m_fileSettings.clear();
        Refuse(check, what);
        return;
    }
    // The table shows the proposal computed from radio and profile together, not the profile's raw
    // values, and shows it read-only.
    ReplaceParameters(CloneSteps::ReadOnly(CloneRules::RestoreProposal(*radio, *m_profile)));
    SetWriteMode(true);
    RightEnabled(false);
}

void DownloadFinishContent::OpenFileActivated()
{
    FileDialog::Open(this, "openProfileDialog", "Open a profile or settings file", ProfileStore::UsersFolder(),
                     "Profiles and settings files (*.prf *.yaml *.yml)",
                     [this](const QString &path) { OpenFile(path); });
}

void DownloadFinishContent::OpenFile(const QString &path)
{
    m_profile = DevicePtr();
    m_fileSettings.clear();
    m_settingsPath.clear();
    m_refusal.clear();
    SetStatus(QString());
    const DevicePtr radio = SelectedDevice();
    // The cast gives null both for no radio and for another kind of device, so one test covers
    // both; the settings plan below needs a MirelDevice.
    auto *mirel = dynamic_cast<MirelDevice *>(radio.get());
    if (!mirel || m_model.isEmpty()) {
        Refuse(CloneRules::RestoreCheck::rcNoProfile, QStringLiteral("Select the radio to restore first"));
        return;
    }
    // A refused file never leaves its settings in the table.
    ReplaceParameters(CloneSteps::AsRead(*radio));
    const QString name = QFileInfo(path).fileName();
    // A profile takes the same way as one from the list. m_fileSettings stays empty, which sends
    // PlanWrite() to the base.
    if (SettingsFile::IsProfile(path)) {
        ProfileStore::LoadResult loaded = ProfileStore::Load(path, m_model);
        if (!loaded.device) {
            Refuse(CloneRules::RestoreCheck::rcNoProfile, loaded.reason);
            return;
        }
        Offer(DevicePtr(loaded.device.release()), "profile " + name);
        return;
    }
    const SettingsFile::Content file = SettingsFile::Read(path);
    if (!file.Ok()) {
        Refuse(CloneRules::RestoreCheck::rcNoProfile, file.error);
        return;
    }
    SettingsPlan plan;
    // Planning before anything is offered brings up entries that do not fit this radio, and all
    // the plan's errors are shown joined by semicolons.
    if (!plan.Make(*mirel, file.settings, path)) {
        Refuse(CloneRules::RestoreCheck::rcNoProfile, plan.Errors().join("; "));
        return;
    }
    // The plan ends with this function while m_profile lives on, so Offer() gets a copy of the
    // plan's target.
    std::unique_ptr<MirelDevice> target = RadioSettings::Copy(*plan.Target());
    if (!target) {
        Refuse(CloneRules::RestoreCheck::rcNoProfile, QStringLiteral("the radio's model is not supported"));
        return;
    }
    // Stored before Offer(), which clears the entries again if it refuses; stored afterwards, they
    // would outlive the refusal.
    m_fileSettings = file.settings;
    m_settingsPath = path;
    Offer(DevicePtr(target.release()), "settings file " + name);
    // After a refusal m_profile is null and the refusal's message has to stay. Otherwise the
    // restore was allowed, but with no difference to write saving is turned off again.
    if (m_profile && plan.NothingToWrite()) {
        SetSaveEnabled(false);
        SetStatus("<p>The radio already has the settings of " + name.toHtmlEscaped() + "; nothing to write.</p>");
    }
}

bool DownloadFinishContent::PlanWrite(const MirelDevice &device, SettingsPlan &plan)
{
    // No entries means that the choice was a profile, which the base plans.
    if (m_fileSettings.empty())
        return BaseConfigContent::PlanWrite(device, plan);
    // Planned again on the radio as it is now: only what the file changes is written.
    return plan.Make(device, m_fileSettings, m_settingsPath);
}

// Uses the same test as PlanWrite(), so the two agree: true for a settings file, false for a
// profile.
bool DownloadFinishContent::WritesChangesOnly() const
{
    return !m_fileSettings.empty();
}

// Saving goes off after a write, so a second click does not repeat the restore.
void DownloadFinishContent::RadioWritten()
{
    SetSaveEnabled(false);
}

void DownloadFinishContent::OnExit(TransitionEvent &)
{
    // The write is cancelled before the found radios are emptied, so it does not go on for a radio
    // that is no longer listed.
    Writer()->Cancel();
    if (m_found)
        m_found->Empty();
}
