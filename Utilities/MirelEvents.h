// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utilities_export.h"

#include <string>

// Event codes of the query state machine.
enum tagMirelEvents : int {
    evNone = 0,
    evPortClosed = 1,
    evTimeout = 2,
    evBatchComplete = 3,
    evBatchPortError = 4,
    evBatchMismatch = 5,
    evPortError = 6,
    evPortOpened = 7,
    evConfigure = 8,
    evChangeSettings = 9,
    evFinished = 10,
    evBeginConfigure = 11,
    evStartLoopback = 12,
    evHardReset = 13,
    evAbort = 14,
};

// Text of an event code, for log lines.
UTILITIES_EXPORT const char *GetStringMirelEvents(tagMirelEvents event);
