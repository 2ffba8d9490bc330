// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogRoute.h"
#include "utilities_export.h"

#include <QString>

#include <cstdio>
#include <mutex>
#include <string>

// The application log file, the file sink of LogRoute, shared by every thread. The file
// lives in the "Logs" data folder unless LogPath/LogName move it.
class UTILITIES_EXPORT LoggerTS
{
public:
    static LoggerTS &Instance();

    // Appends one finished line (LogRoute stamps and escapes it).
    void WriteLine(const std::string &line);

    std::string LogPath() const;
    void LogPath(const std::string &dir);
    void LogName(const std::string &name);
    // Full path of the log file.
    std::string LogLocation() const;

private:
    LoggerTS();
    void OpenLocked();

    mutable std::mutex m_mutex;
    void CloseLocked();

    std::FILE *m_file = nullptr;
    // The last refusal, reported once on standard error.
    QString m_refusal;
    std::string m_dir;
    std::string m_name = "Tunewright.log";
};
