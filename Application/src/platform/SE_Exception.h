// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A processor fault (invalid access, division by zero, bus error, illegal
// instruction) as the fault translator reports it: the fault code and the
// platform's record of the fault, whose context is where the stack walk starts.
// A value; the record it points to lives only while the fault is handled.
struct SE_Exception
{
    std::uint32_t code = 0;
    void *pointers = nullptr;
};
