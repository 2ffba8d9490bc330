// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A disk that fills up part-way through a write, for the tests of whole-file writes: a file
// size limit stands in for it.

#include <csignal>
#include <sys/resource.h>

// Runs `write` with the files this process writes limited to `bytes`; a write past the limit
// fails (its signal is ignored) instead of ending the process. The limit is lifted afterwards.
template <typename Write>
auto WithDiskFullAfter(rlim_t bytes, Write write) -> decltype(write())
{
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit tight = saved;
    tight.rlim_cur = bytes;
    const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    auto result = write();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    return result;
}
