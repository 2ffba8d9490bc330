// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Turns processor faults of the program into a crash dump: the signal handler only does
// work that is safe there (it writes the raw frame addresses and the process's memory map
// with write(2) into a new file of the dump folder, opened through a descriptor taken at
// start), then raises the signal again with its default action so that the system's
// core-dump collector still gets the crash. CrashDump adds the function names later.
// Installed once by main, before anything else.
class FaultTranslator
{
public:
    static void Install();
    // Where the handler creates its dump ("DumpCallStack-<time>.txt"); the folder is opened
    // now, so the handler needs no path. False (and no dump on a fault) when the folder is
    // refused.
    static bool DumpFolder(const std::string &folder);
};
