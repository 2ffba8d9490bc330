// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanekitLog.h"

// Defines the category with debug messages off by default.
Q_LOGGING_CATEGORY(lcGui, "tunewright.gui", QtInfoMsg)
