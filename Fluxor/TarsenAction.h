// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fluxor_export.h"

#include <cstdint>

namespace general {

// What a device query can be asked to do or report. The value 8 is not used.
enum tagQueryDeviceAction : std::int32_t {
    actNoAction = 0,
    actPortStatus = 1,
    actPortClosed = 2,
    actTimeout = 3,
    actResponseComplete = 4,
    actResponseIncomplete = 5,
    actResponseError = 6,
    actPortError = 7,
    actSoftReset = 9,
    actHardReset = 10,
    actAbort = 11,
};

// Base of the action values: one action code, compared by code only.
// A plain value owned by whoever holds it; subclasses fix the code.
class FLUXOR_EXPORT TarsenAction
{
public:
    TarsenAction() = default;
    explicit TarsenAction(tagQueryDeviceAction action);
    TarsenAction(const TarsenAction &) = default;
    TarsenAction &operator=(const TarsenAction &) = default;
    virtual ~TarsenAction();

    tagQueryDeviceAction GetAction() const { return m_action; }

    bool operator==(const TarsenAction &other) const { return m_action == other.m_action; }
    bool operator!=(const TarsenAction &other) const { return !(*this == other); }
    bool operator==(tagQueryDeviceAction action) const { return m_action == action; }
    bool operator!=(tagQueryDeviceAction action) const { return !(*this == action); }

private:
    // Never read uninitialised: a bare TarsenAction reads as "no action".
    tagQueryDeviceAction m_action = actNoAction;
};

} // namespace general
