// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

// Pause arithmetic of the port thread's polling loop, kept free of any port so
// it can be checked on its own. All times are in microseconds.
class PORTWISE_EXPORT PollPause
{
public:
    static constexpr int idlePause = 70000;       // nothing arrived on the last pass
    static constexpr int maximumMinimum = 500000; // cap of the base pause
    static constexpr int closedPause = 500000;    // pause while the port is closed

    // 0.7 x the time the line needs for `ceiling` ten-bit characters, capped.
    static int MinimumPause(int ceiling, int baud);
    // Pause after a pass that found `available` bytes waiting.
    static int NextPause(int available, int ceiling, int minimumPause);
};
