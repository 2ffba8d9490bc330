// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

// Qt's "no parity" only clears PARENB, so a line once set to mark parity keeps
// CMSPAR and PARODD; pseudo-terminal peers read those as mark parity still set.
// Used by the port thread of PortManager on the handle of an open port.
class PORTWISE_EXPORT PortParityFix
{
public:
    // Clears CMSPAR and PARODD on the descriptor; false when termios refused.
    static bool ClearStickyParity(int descriptor);
    // True when the descriptor's line has PARENB, CMSPAR or PARODD set.
    static bool HasParityBits(int descriptor);
};
