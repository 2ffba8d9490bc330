// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

#include <QString>

class DevicesFound;

// Instructions for connecting the radio that becomes the duplicate or the
// complement, chosen by the workflow (no text for another workflow). Created by
// CloneTargetSetupPage; owned by the wizard frame.
class CloneTargetSetupContent : public TextPanelContent
{
    Q_OBJECT

public:
    CloneTargetSetupContent(NavigationContainer &container, bool flag, DevicesFound *found, QWidget *parent = nullptr);

    // The title and body files for a workflow; empty when it has none.
    static QString TitleFile(int workflow);
    static QString BodyFile(int workflow);
};
