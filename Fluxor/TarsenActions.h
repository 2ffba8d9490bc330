// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every action value class, for code that handles several.
#include "AbortAction.h"
#include "HardReset.h"
#include "NoAction.h"
#include "PortClosed.h"
#include "PortError.h"
#include "PortStatus.h"
#include "ResponseComplete.h"
#include "ResponseError.h"
#include "ResponseIncomplete.h"
#include "SoftReset.h"
#include "TarsenAction.h"
#include "Timeout.h"
