// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/BaseConfigContent.h"
#include <tunewright/engine/CloneRules.h>
#include <tunewright/engine/SettingsFile.h>

#include <vector>

class FileSelector;
class QPushButton;

// Restore of the selected radio from a profile of its model: lists only that
// model's profiles, refuses a damaged, foreign or role-incompatible profile with
// the reason, and writes the profile's settings (keeping the radio's own identity
// and MAC address) with the base's Save To Device. Created by DownloadFinishPage;
// owned by the wizard frame.
class DownloadFinishContent : public BaseConfigContent
{
    Q_OBJECT

public:
    DownloadFinishContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                          QWidget *parent = nullptr);

    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    FileSelector *Selector() const { return m_selector; }
    // The device made of the chosen profile; null when none or refused.
    DevicePtr Profile() const { return m_profile; }
    // Why the chosen profile cannot be restored; empty when it can.
    QString Refusal() const { return m_refusal; }
    QPushButton *OpenFileButton() const { return m_openFile; }

public slots:
    void DeviceSelected(QString port);
    void DeviceUnselected(QString port);
    void OnProfileSelected(QString name);
    void RadioWritten();
    // "Open a file…": a file dialog for a profile (.prf) or a settings file (.yaml) anywhere.
    void OpenFileActivated();
    // Checks the file at `path` as the list's profiles are checked and offers it for the write.
    void OpenFile(const QString &path);

protected:
    QString StatusHtml() override;
    bool PlanWrite(const MirelDevice &device, SettingsPlan &plan) override;
    bool WritesChangesOnly() const override;

private:
    // Logs the restore rule that refuses and shows `detail`: the radio or profile concerned
    // and, for a profile that cannot be used at all, why.
    void Refuse(CloneRules::RestoreCheck rule, const QString &detail);
    // Shows what restoring `profile` would write, or refuses it by the restore rules.
    void Offer(const DevicePtr &profile, const QString &what);

    FileSelector *m_selector = nullptr;
    DevicePtr m_profile;
    QString m_refusal;
    QString m_model;
    QPushButton *m_openFile = nullptr;
    // The settings of an opened settings file: planned again on the radio at the write.
    std::vector<SettingsFile::Entry> m_fileSettings;
    QString m_settingsPath;
};
