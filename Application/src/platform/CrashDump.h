// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <ostream>
#include <vector>

// The crash dumps in the "Logs" data folder: one file per crash, "DumpCallStack-<time>.txt",
// the newest ten kept. The fault handler leaves raw frame addresses and the memory map; here,
// outside any handler, they become function names (where debug symbols are installed),
// at the next start or for `Tunewright --show-crash`. Static; used on the main thread.
class CrashDump
{
public:
    static constexpr int kept = 10;

    // The folder of the dumps.
    static QString Folder();
    // The dumps of `folder`, newest first.
    static QStringList Dumps(const QString &folder);

    // At start: keeps the newest ten dumps, names the frames of those left raw and points
    // the fault handler at the folder. Nothing is emptied.
    static void Prepare();

    // A new dump holding `text` (a walk made outside a signal handler); its path, or empty.
    static QString Write(const QString &text);

    // Whether `text` is a dump as the fault handler left it.
    static bool IsRaw(const QString &text);
    // The raw dump `text` with every frame described (function, module, file:line where
    // known); any other text as it is.
    static QString Symbolised(const QString &text);

    // For --show-crash: prints the newest dump (with names) on `out`, or that the folder
    // holds none; the program's exit status, 0 either way.
    static int Show(std::ostream &out);

private:
    // One line per address: the platform's symbol lookup in the modules of `maps`
    // (text of /proc/<pid>/maps). A return address is looked up one byte earlier.
    static QStringList Describe(const std::vector<std::uintptr_t> &addresses, const std::vector<bool> &returns,
                                const QString &maps);
    static void Prune(const QString &folder);
};
