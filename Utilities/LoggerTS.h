// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utilities_export.h"

#include <QString>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>

// Log categories: bit values of LoggerTS::mask.
enum tagLogCategory : int {
    logError = 1, // always written
    logWarning = 2,
    logInfo = 4,
    logDevice = 8, // device and port events
    logTrace = 32,
};

UTILITIES_EXPORT std::string GetStringLogCategory(int category);

// The application log, shared by every thread. A line is written only when its
// category is enabled in `mask` (errors always are). The file lives in the
// "Logs" data folder unless LogPath/LogName move it.
class UTILITIES_EXPORT LoggerTS
{
public:
    static LoggerTS &Instance();

    bool Enabled(int category) const { return category == logError || (mask.load() & category) != 0; }

    void WriteToLog(int category, const std::string &text);
    void WriteToLog(int category, std::ostringstream &text);

    std::string LogPath() const;
    void LogPath(const std::string &dir);
    void LogName(const std::string &name);
    // Full path of the log file.
    std::string LogLocation() const;
    // Copies every line to standard error as well (handy for command-line tools).
    void EchoToStderr(bool on) { m_echo = on; }

    std::atomic<int> mask{logError};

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
    std::atomic<bool> m_echo{false};
};

// Builds the line only when the category is enabled and ends it with " L" and the line number.
#define TW_LOG(category, expr)                                     \
    do {                                                           \
        if (LoggerTS::Instance().Enabled(category)) {              \
            std::ostringstream tw_log_os_;                         \
            tw_log_os_ << expr << " L" << __LINE__;                \
            LoggerTS::Instance().WriteToLog(category, tw_log_os_); \
        }                                                          \
    } while (0)

// The same for the few lines that carry no source line number.
#define TW_LOG_TEXT(category, expr)                                \
    do {                                                           \
        if (LoggerTS::Instance().Enabled(category)) {              \
            std::ostringstream tw_log_os_;                         \
            tw_log_os_ << expr;                                    \
            LoggerTS::Instance().WriteToLog(category, tw_log_os_); \
        }                                                          \
    } while (0)
