// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogRoute.h"
#include "utilities_export.h"

#include <QLoggingCategory>

// The logging categories of the utilities: trace lines are off until the rules turn them on.
UTILITIES_EXPORT const QLoggingCategory &lcFiles();
UTILITIES_EXPORT const QLoggingCategory &lcPrefs();
UTILITIES_EXPORT const QLoggingCategory &lcMemory();
