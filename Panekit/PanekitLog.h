// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogRoute.h"
#include "panekit_export.h"

#include <QLoggingCategory>

// The logging category of the wizard's widgets, the panel library's and the program's own.
PANEKIT_EXPORT const QLoggingCategory &lcGui();
