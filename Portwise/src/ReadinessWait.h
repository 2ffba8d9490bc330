// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lets the port thread sleep until its port has bytes to read, a client wakes it, or a
// bound passes, so a reply is read as it arrives rather than after a whole polling pause.
// Wake-ups travel through an event descriptor and are never lost: one given while the
// thread is busy ends its next wait at once. Owned by PortManager.
class ReadinessWait
{
public:
    enum class Outcome {
        Readable, // the port has bytes (or a hang-up or error to report)
        Woken,    // a client called Wake
        TimedOut, // the bound passed
    };

    ReadinessWait();
    ~ReadinessWait();
    ReadinessWait(const ReadinessWait &) = delete;
    ReadinessWait &operator=(const ReadinessWait &) = delete;

    // Any thread.
    void Wake();
    // Port thread: waits on `descriptor` (-1: wake-ups only) for at most `microseconds`.
    Outcome Wait(int descriptor, int microseconds);

private:
    int m_event = -1;
};
