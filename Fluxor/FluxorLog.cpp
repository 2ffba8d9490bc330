// SPDX-License-Identifier: GPL-3.0-or-later
#include "FluxorLog.h"

// Info and above are enabled by default; debug messages need a logging rule.
Q_LOGGING_CATEGORY(lcFsm, "tunewright.fsm", QtInfoMsg)
