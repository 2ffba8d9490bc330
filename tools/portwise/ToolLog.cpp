// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolLog.h"

// Defines lcCli with info and above enabled, debug messages off by default.
Q_LOGGING_CATEGORY(lcCli, "tunewright.cli", QtInfoMsg)
