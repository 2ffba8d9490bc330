// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogRoute.h"

#include <QLoggingCategory>

// The logging category of portwise's own messages.
Q_DECLARE_LOGGING_CATEGORY(lcCli)
