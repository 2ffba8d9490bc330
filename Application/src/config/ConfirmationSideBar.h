// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "finder/DeviceFinder.h"

class DevicesFound;
class SearchManager;

// The device side bar of the configuration pages and the summary: a compact
// device finder that shows only the selected radios, without count, progress
// or search controls. Owned by the content that shows it.
class ConfirmationSideBar : public DeviceFinder
{
    Q_OBJECT

public:
    ConfirmationSideBar(DevicesFound *found, SearchManager *manager, QWidget *parent = nullptr);
    ~ConfirmationSideBar() override = default;
};
