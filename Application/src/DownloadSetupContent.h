#pragma once

#include "BaseConfigContent.h"

class FileSelector;

// Preview of a profile before restoring it: the profile's parameters and a panel
// about the radio it was taken from. Nothing is written here. Created by
// DownloadSetupPage; owned by the wizard frame.
class DownloadSetupContent : public BaseConfigContent
{
    Q_OBJECT

public:
    DownloadSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                         QWidget *parent = nullptr);

    FileSelector *Selector() const { return m_selector; }
    DevicePtr Profile() const { return m_profile; }
    QString DeviceHtml() const { return m_deviceHtml; }

public slots:
    void ProfileChanged(QString name);

private:
    FileSelector *m_selector = nullptr;
    DevicePtr m_profile;
    QString m_deviceHtml;
};
