// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/MenuContent.h"

#include <QString>

class ConfirmationSideBar;
class DevicesFound;
class SearchManager;

// The choice of network type after the first radio was found: point-to-point or
// point-to-multipoint, which become the peer networks for a radio of the 6680
// family. The choice becomes the condition of the forward switch. Created by its
// page; owned by the wizard frame.
class FirstTimeDecisionContent : public MenuContent
{
    Q_OBJECT

public:
    FirstTimeDecisionContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                             QWidget *parent = nullptr);

    void SetCondition(TransitionEvent &event) override;

public slots:
    void PointToPointSelected();
    void PointToPointDeselected();
    void PointToMultiSelected();
    void PointToMultiDeselected();
    void DeviceSelected(QString port);

private:
    // Whether the set's only radio is a peer; false without one.
    bool RadioIsPeer() const;

    DevicesFound *m_found = nullptr;
    ConfirmationSideBar *m_sideBar = nullptr;
    HtmlActionButton *m_pointToPoint = nullptr;
    HtmlActionButton *m_pointToMulti = nullptr;
};
