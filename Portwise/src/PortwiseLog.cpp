// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortwiseLog.h"

// Defines three logging categories whose debug messages stay off by default.
Q_LOGGING_CATEGORY(lcPort, "tunewright.port", QtInfoMsg)
Q_LOGGING_CATEGORY(lcQuery, "tunewright.query", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRadio, "tunewright.radio", QtInfoMsg)
