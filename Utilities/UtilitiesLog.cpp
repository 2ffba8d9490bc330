// SPDX-License-Identifier: GPL-3.0-or-later
#include "UtilitiesLog.h"

// Defines the utilities' logging categories, each enabled from info level upwards by default.
Q_LOGGING_CATEGORY(lcFiles, "tunewright.files", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPrefs, "tunewright.prefs", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMemory, "tunewright.memory", QtInfoMsg)
