// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The value handed through one page switch. One object serves the whole switch,
// so a condition set by one step is seen by the later steps and the new page.
struct TransitionEvent
{
    enum Direction : std::int32_t { Backward = 0, Forward = 1 };

    TransitionEvent() = default;
    TransitionEvent(std::int32_t direction_, std::int32_t condition_ = 0) : direction(direction_), condition(condition_)
    {}

    std::int32_t direction = Forward;
    std::int32_t condition = 0; // a page's Default until one sets another
};
