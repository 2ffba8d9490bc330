// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utilities_export.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The serial traffic logs, shared by every port thread: one file per port, named by
// the log's base name and that port alone ("Traffic._dev_ttyUSB0.log"), one line per
// block sent or received, as hex pairs or as text. Lines are buffered until Flush().
class UTILITIES_EXPORT EventLogger
{
public:
    static EventLogger &Instance();

    // Into the traffic log of `port`. Bytes marked in `hidden` (secrets) are shown as "**"
    // (one '*' in text form) instead of their value.
    void WriteToLog(const std::string &port, const std::vector<char> &bytes, bool received, bool hex,
                    const std::vector<bool> &hidden = {});
    // Into the log of no particular port (the base name's file).
    void WriteToLog(const std::vector<char> &bytes, bool received, bool hex);
    void Flush();

    // The base name of the logs ("Traffic" unless chosen).
    std::string Name() const;
    // The base name becomes a + b; repeated dot-separated parts are kept once.
    void Name(const std::string &a, const std::string &b);
    // Full path of the log of no particular port.
    std::string Location() const;
    // Full path of the traffic log of `port`.
    std::string Location(const std::string &port) const;
    void Location(const std::string &name, const std::string &dir);
    // The file name (without folder and ".log") of `port`'s log under base name `base`.
    static std::string FileStem(const std::string &base, const std::string &port);

private:
    EventLogger() = default;
    struct Closer
    {
        void operator()(std::FILE *file) const;
    };
    using File = std::unique_ptr<std::FILE, Closer>;

    // The open log of `port`, or null when it cannot be written (the reason is told once).
    std::FILE *FileLocked(const std::string &port);
    std::string DirLocked() const;
    void CloseAllLocked();

    mutable std::mutex m_mutex;
    // Keyed by port; "" is the log of no particular port.
    std::map<std::string, File> m_files;
    std::string m_name = "Traffic";
    std::string m_dir;
};
