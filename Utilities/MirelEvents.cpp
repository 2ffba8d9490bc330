// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelEvents.h"

// Maps an event code to the spelling of its enumerator, so evTimeout (2) gives "evTimeout". The
// result is a string literal: it stays valid for the whole run and must not be freed. A value
// outside the enumeration, such as 99 cast from an int, gives "evUnknown", never null.
const char *GetStringMirelEvents(tagMirelEvents event)
{
    switch (event) {
    case evNone:
        return "evNone";
    case evPortClosed:
        return "evPortClosed";
    case evTimeout:
        return "evTimeout";
    case evBatchComplete:
        return "evBatchComplete";
    case evBatchPortError:
        return "evBatchPortError";
    case evBatchMismatch:
        return "evBatchMismatch";
    case evPortError:
        return "evPortError";
    case evPortOpened:
        return "evPortOpened";
    case evConfigure:
        return "evConfigure";
    case evChangeSettings:
        return "evChangeSettings";
    case evFinished:
        return "evFinished";
    case evBeginConfigure:
        return "evBeginConfigure";
    case evStartLoopback:
        return "evStartLoopback";
    case evHardReset:
        return "evHardReset";
    case evAbort:
        return "evAbort";
    }
    return "evUnknown";
}
