// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ctrl-C and termination requests for portwise: a signal handler remembers them and
// the next wait honours them, except while a radio's memory is being written, so an
// interrupted write never leaves a radio half-written. Process-wide; installed by main.
class Interruption
{
public:
    static void Install();
    static bool Requested();

    // While a guard lives, a request waits until the write is over.
    class Guard
    {
    public:
        Guard();
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
    };
    static bool Held();
};
