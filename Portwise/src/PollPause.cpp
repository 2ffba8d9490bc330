// SPDX-License-Identifier: GPL-3.0-or-later
#include "PollPause.h"

int PollPause::MinimumPause(int ceiling, int baud)
{
    if (baud <= 0)
        return maximumMinimum;
    const double seconds = ceiling * (10.0 / baud) * 0.7;
    const double micro = seconds * 1000000.0;
    if (micro >= maximumMinimum)
        return maximumMinimum;
    return static_cast<int>(micro);
}

int PollPause::NextPause(int available, int ceiling, int minimumPause)
{
    if (available <= 0)
        return idlePause;
    if (available == ceiling || ceiling <= 0)
        return 0;
    // Less data than a ceiling's worth stretches the pause up to twice the minimum;
    // more shortens it, down to nothing once twice the ceiling is waiting.
    const double stretch = double(ceiling - available) * minimumPause / ceiling;
    const int pause = static_cast<int>(stretch) + minimumPause;
    return pause < 0 ? 0 : pause;
}
