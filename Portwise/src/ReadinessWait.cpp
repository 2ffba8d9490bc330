// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadinessWait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

// Blocks a thread on an eventfd counter and an optional second descriptor, so that another thread
// can cut the wait short. Wake adds to the counter; Wait polls it and resets it by reading.
ReadinessWait::ReadinessWait() : m_event(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ReadinessWait::~ReadinessWait()
{
    if (m_event >= 0)
        ::close(m_event);
}

void ReadinessWait::Wake()
{
    if (m_event < 0)
        return;
    const uint64_t one = 1;
    // A full counter (never in practice) already means "woken".
    while (::write(m_event, &one, sizeof one) < 0 && errno == EINTR) {}
}

ReadinessWait::Outcome ReadinessWait::Wait(int descriptor, int microseconds)
{
    pollfd fds[2] = {{m_event, POLLIN, 0}, {descriptor, POLLIN, 0}};
    const nfds_t count = descriptor >= 0 ? 2 : 1;
    const long us = microseconds > 0 ? microseconds : 0;
    // 1500000 microseconds become 1 s and 500000000 ns; a negative bound has become zero, which
    // polls without sleeping.
    const timespec bound{us / 1000000, (us % 1000000) * 1000};
    const int ready = ::ppoll(fds, count, &bound, nullptr);
    if (ready <= 0)
        return Outcome::TimedOut; // an interrupted wait counts as a short one
    const bool woken = (fds[0].revents & POLLIN) != 0;
    if (woken) {
        uint64_t value = 0;
        while (::read(m_event, &value, sizeof value) < 0 && errno == EINTR) {}
    }
    // The descriptor wins when both are ready; the wake-up has been consumed by then and goes
    // unreported.
    if (count == 2 && fds[1].revents != 0)
        return Outcome::Readable;
    return woken ? Outcome::Woken : Outcome::TimedOut;
}
