// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/DownloadSetupContent.h"

#include <tunewright/engine/CloneRules.h>
#include "clone/CloneSteps.h"
#include "FileSelector.h"
#include "frame/HtmlFile.h"
#include "MirelDevice.h"
#include <tunewright/engine/ProfileStore.h>
#include <tunewright/engine/SettingText.h>

// Previews one profile at a time. The constructor, and OnEnter() when the radio's model has
// changed, call ListProfilesOf(), which stores the model, lists its folder and resets the preview
// through ProfileChanged(). The selector's signal leads to ProfileChanged() too, which loads the
// named file against m_model and fills the panel and the table from it. The model must therefore
// be stored before a name arrives.
DownloadSetupContent::DownloadSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                           QWidget *parent)
    : BaseConfigContent(container, found, manager, false, false, parent)
{
    setObjectName("DownloadSetupContent");
    CloneSteps::KeepTableRoom(*this);
    LoadTitle(HtmlFile::Path("CloneRestoreSetupContentTitle.html"));
    LoadStatusTemplate(HtmlFile::Path("ConfigStatusSuccess.html"));
    LoadErrorTemplate(HtmlFile::Path("ConfigStatusError.html"));
    ShowSaveButton(false);
    ShowAdvancedButton(false);
    ShowFileSelector(true);
    m_selector = findChild<FileSelector *>();
    // The folder and a few rows of the list only, in lines of the current font; the
    // parameters keep the room.
    m_selector->setMaximumHeight(9 * m_selector->fontMetrics().lineSpacing());
    // Takes the base's own reader off the selector, so that ProfileChanged() is the one to load a
    // chosen profile.
    disconnect(m_selector, &FileSelector::FileChanged, this, &BaseConfigContent::ProfileSelected);
    m_selector->ShowList(true);
    connect(m_selector, &FileSelector::ProfileSelectionChanged, this, &DownloadSetupContent::ProfileChanged,
            Qt::UniqueConnection);
    // Profiles sit in one folder per model: only the radio's model tells which to list.
    const DevicePtr radio = SelectedDevice();
    // Without a radio the model is empty and no profiles are offered until OnEnter() finds one.
    ListProfilesOf(radio ? QString::fromStdString(radio->Model()) : QString());
}

void DownloadSetupContent::OnEnter(TransitionEvent &)
{
    const DevicePtr radio = SelectedDevice();
    const QString model = radio ? QString::fromStdString(radio->Model()) : QString();
    // Construction listed the folder already; only another radio's model needs a new list.
    if (model != m_model)
        ListProfilesOf(model);
}

void DownloadSetupContent::ListProfilesOf(const QString &model)
{
    m_model = model;
    CloneSteps::ListProfilesOf(*m_selector, model);
    // An empty name clears the preview, so a profile of the previous model does not stay beside
    // the new list.
    ProfileChanged(QString());
}

void DownloadSetupContent::ProfileChanged(QString name)
{
    // Cleared before the returns below: with no name or a failed load, Profile() is null and
    // DeviceHtml() is empty.
    m_profile = DevicePtr();
    m_deviceHtml.clear();
    LoadInformation(QString());
    if (name.isEmpty())
        return;
    ProfileStore::LoadResult loaded = ProfileStore::Load(m_selector->FullPath() + "/" + name, m_model);
    if (!loaded.device) {
        // The reason is escaped because the status is HTML and the text may quote the file.
        SetStatus("<p><b>This profile cannot be used.</b></p><p>" + loaded.reason.toHtmlEscaped() + "</p>");
        return;
    }
    // Removes the message of a profile refused before this one.
    SetStatus(QString());
    m_profile = DevicePtr(loaded.device.release());
    const int role = CloneRules::RoleOf(*m_profile);
    QString html = HtmlFile::Read(HtmlFile::Path("EndDevice.html"));
    // For a peer the role row is taken out of the template before the values are filled in.
    if (role == ParametersList::rolePeer)
        html = CloneSteps::WithoutRoleRow(html);
    m_deviceHtml = CloneSteps::FillPanel(html, *m_profile);
    LoadInformation(m_deviceHtml);
    ReplaceParameters(CloneSteps::AsRead(*m_profile));
}
