// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/BaseConfigContent.h"

class FileSelector;

// Back-up of the selected radio: shows its parameters as read, lists its model's
// profile folder and saves its memory image there as a profile ("Back Up"). Created
// by UploadFinishPage; owned by the wizard frame.
class UploadFinishContent : public BaseConfigContent
{
    Q_OBJECT

public:
    UploadFinishContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                        QWidget *parent = nullptr);

    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    FileSelector *Selector() const { return m_selector; }
    QString DeviceHtml() const { return m_deviceHtml; }

public slots:
    void DeviceSelected(QString port);
    void DeviceUnselected(QString port);
    void OnProfileSelected(QString name);

protected:
    QString StatusHtml() override;

private:
    FileSelector *m_selector = nullptr;
    QString m_deviceHtml;
};
