// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/BaseConfigContent.h"

class FileSelector;

// Preview of a profile before restoring it: the profile's parameters and a panel
// about the radio it was taken from. Only profiles of the selected radio's model
// are offered. Nothing is written here. Created by DownloadSetupPage; owned by
// the wizard frame.
class DownloadSetupContent : public BaseConfigContent
{
    Q_OBJECT

public:
    DownloadSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                         QWidget *parent = nullptr);

    FileSelector *Selector() const { return m_selector; }
    DevicePtr Profile() const { return m_profile; }
    QString DeviceHtml() const { return m_deviceHtml; }
    // The model whose profiles are listed; empty while no radio is selected.
    QString Model() const { return m_model; }

    void OnEnter(TransitionEvent &event) override;

public slots:
    void ProfileChanged(QString name);
    // Lists the profiles of `model` from its folder; nothing for an empty or unusable model.
    void ListProfilesOf(const QString &model);

private:
    FileSelector *m_selector = nullptr;
    DevicePtr m_profile;
    QString m_deviceHtml;
    QString m_model;
};
