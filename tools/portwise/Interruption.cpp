// SPDX-License-Identifier: GPL-3.0-or-later
#include "Interruption.h"

#include <atomic>
#include <csignal>

namespace {
// A signal handler may portably write a volatile sig_atomic_t. Nothing sets it back to 0, so one
// request holds for the rest of the process.
volatile std::sig_atomic_t requested = 0;
// A count and not a flag, so that guards may nest: with two alive, Held() stays true until both
// are gone.
std::atomic<int> guards{0};

extern "C" void OnSignal(int)
{
    requested = 1;
}
} // namespace

void Interruption::Install()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interruption::Requested()
{
    return requested != 0;
}

bool Interruption::Held()
{
    return guards.load() > 0;
}

Interruption::Guard::Guard()
{
    ++guards;
}

Interruption::Guard::~Guard()
{
    --guards;
}
