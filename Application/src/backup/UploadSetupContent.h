// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

class DevicesFound;
class SearchManager;

// Introduction to backing a radio up to a profile. Text only. Created by
// UploadSetupPage; owned by the wizard frame.
class UploadSetupContent : public TextPanelContent
{
    Q_OBJECT

public:
    UploadSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                       QWidget *parent = nullptr);
};
