// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogRoute.h"

#include <QLoggingCategory>

// The logging categories of the engine: searching, writing, loopback and the ledger.
Q_DECLARE_LOGGING_CATEGORY(lcSearch)
Q_DECLARE_LOGGING_CATEGORY(lcWrite)
Q_DECLARE_LOGGING_CATEGORY(lcLoopback)
Q_DECLARE_LOGGING_CATEGORY(lcLedger)
