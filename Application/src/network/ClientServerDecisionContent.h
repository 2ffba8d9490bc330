// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/MenuContent.h"

class DevicesFound;
class SearchManager;

// The choice, when a working radio is cloned, of whether the new radio becomes a
// copy (client) or the complement (server) of it; the choice picks the clone
// workflow. Created by its page; owned by the wizard frame.
class ClientServerDecisionContent : public MenuContent
{
    Q_OBJECT

public:
    ClientServerDecisionContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                QWidget *parent = nullptr);

    void SetCondition(TransitionEvent &event) override;

public slots:
    void ClientSelected();
    void ClientDeselected();
    void ServerSelected();
    void ServerDeselected();

private:
    HtmlActionButton *m_client = nullptr;
    HtmlActionButton *m_server = nullptr;
};
