// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/EngineLog.h>

// Defines the log categories; debug messages are off in each unless logging rules enable them.
Q_LOGGING_CATEGORY(lcSearch, "tunewright.search", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWrite, "tunewright.write", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLoopback, "tunewright.loopback", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLedger, "tunewright.ledger", QtInfoMsg)
