// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/UploadFinishContent.h"

#include "clone/CloneSteps.h"
#include "FileSelector.h"
#include "frame/HtmlFile.h"
#include <tunewright/engine/ProfileStore.h>
#include <tunewright/engine/SearchManager.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

UploadFinishContent::UploadFinishContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                         QWidget *parent)
    : BaseConfigContent(container, found, manager, false, true, parent)
{
    setObjectName("UploadFinishContent");
    CloneSteps::KeepTableRoom(*this);
    ArrangeBesideTable();
    LoadTitle(HtmlFile::Path("CloneBackupFinishTitle.html"));
    // After a back-up the status says where the profile went, not only what was read.
    LoadStatusTemplate(HtmlFile::Path("BackupStatusSuccess.html"));
    LoadErrorTemplate(HtmlFile::Path("ConfigStatusError.html"));
    LoadDialogText(HtmlFile::Path("AdvancedDialogReadable.html"));
    SetBackupMode(false);
    ShowFileSelector(true);

    m_selector = findChild<FileSelector *>();
    // The folder and a few rows of the list only, in lines of the current font; the
    // parameters keep the room.
    m_selector->setMaximumHeight(7 * m_selector->fontMetrics().lineSpacing());
    m_selector->FullPath(ProfileStore::UsersFolder());
    m_selector->ShowList(true);
    connect(m_selector, &FileSelector::ProfileSelectionChanged, this, &UploadFinishContent::OnProfileSelected,
            Qt::UniqueConnection);

    const DevicePtr radio = SelectedDevice();
    m_deviceHtml = CloneSteps::FillPanel(HtmlFile::Read(HtmlFile::Path("BackupDevice.html")), radio);
    if (HasPort(radio))
        ReplaceParameters(CloneSteps::AsRead(*radio));
    LoadInformation(m_deviceHtml);

    // The new profile shows in the list once it is written (the base saves first).
    if (auto *save = findChild<QPushButton *>("saveBtn"))
        connect(save, &QPushButton::clicked, m_selector, &FileSelector::ProcessFolder);
}

QString UploadFinishContent::StatusHtml()
{
    QString html = CloneSteps::FillPanel(SuccessTemplate(), SelectedDevice());
    return html.replace("%PATH%", QDir::toNativeSeparators(SavedProfile()).toHtmlEscaped());
}

void UploadFinishContent::OnEnter(TransitionEvent &)
{
    // The radio chosen on the scan page is the one to back up.
    const DevicePtr radio = SelectedDevice();
    if (radio)
        DeviceSelected(PortOf(radio));
}

void UploadFinishContent::DeviceSelected(QString port)
{
    const DevicePtr radio = m_found ? m_found->Entry(port).device : DevicePtr();
    if (!radio)
        return;
    const QString model = QString::fromStdString(radio->Model());
    const QString folder = ProfileStore::ModelFolder(model);
    if (folder.isEmpty()) {
        SetFileSelectorEnabled(false);
        SetStatus(QStringLiteral("<p>This radio reports the model text \"%1\", which cannot name a profile folder; "
                                 "it cannot be backed up.</p>")
                      .arg(model.toHtmlEscaped()));
        return;
    }
    m_selector->FullPath(folder);
    SetFileSelectorEnabled(true);
    // Without a chosen name the profile is named after the radio's MAC address.
    ProfileName(std::string());
    SetBackupMode(true);
}

void UploadFinishContent::DeviceUnselected(QString)
{
    SetSaveEnabled(false);
    SetFileSelectorEnabled(m_found && m_found->SelectedCount() == 1);
    m_selector->FullPath(ProfileStore::UsersFolder());
}

void UploadFinishContent::OnProfileSelected(QString name)
{
    if (name.isEmpty()) {
        SetSaveEnabled(false);
        return;
    }
    // A typed name stays inside the model's folder.
    if (!ProfileStore::IsSafeFileName(name)) {
        SetSaveEnabled(false);
        SetStatus(QStringLiteral("<p>\"%1\" cannot be used as a profile name: give a file name without folders.</p>")
                      .arg(name.toHtmlEscaped()));
        return;
    }
    ProfileName(name.toStdString());
    SetStatus(QString());
    SetBackupMode(true);
}

void UploadFinishContent::OnExit(TransitionEvent &)
{
    if (m_found)
        m_found->Empty();
}
