// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Device.h"
#include "SharedPtr.h"

// One radio of the found-devices set with its selection mark. A value: copies
// share the radio through the reference-counted pointer.
struct DeviceEntry
{
    sharedptr::SharedPtr<Device> device;
    bool selected = false;
};
