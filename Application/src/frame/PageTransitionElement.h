// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/ButtonState.h"

#include <cstdint>

// One row of a page's transition table: the event it answers, the page it leads
// to (factory key) and the button states once that page is shown. Rows live in
// static per-page arrays ended by a row with an empty page name.
struct PageTransitionElement
{
    std::int32_t direction = 0;
    std::int32_t condition = 0;
    const char *pageName = "";
    ButtonState left;
    ButtonState right;
};
