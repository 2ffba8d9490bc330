// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "loopback/LoopbackSetupContent.h"

class DevicesFound;
class SearchManager;

// How to prepare the local radio of the loopback test, read from
// "LoopbackLocalSetupContent.html"; going on chooses the checks of the scan
// that follows. Owned by the wizard frame.
class PointToPointLoopbackLocalSetupContent : public LoopbackSetupContent
{
    Q_OBJECT

public:
    PointToPointLoopbackLocalSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                          QWidget *parent = nullptr);

    void OnExit(TransitionEvent &event) override;

private:
    DevicesFound *m_found = nullptr;
};
