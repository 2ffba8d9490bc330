// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogRoute.h"
#include "fluxor_export.h"

#include <QLoggingCategory>

// The logging category of the state machine library.
FLUXOR_EXPORT const QLoggingCategory &lcFsm();
