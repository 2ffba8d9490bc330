// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// How one wizard button looks once the next page is shown: part of a transition row.
struct ButtonState
{
    bool enabled = false;
    bool shown = false;
    std::string label;
};
