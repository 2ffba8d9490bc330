// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utilities_export.h"

#include <QLoggingCategory>
#include <QString>

#include <sstream>
#include <string>

class QObject;

// What a log line tells: a trace of the program's way (debug level of its category), a
// device or port event (info level) or an error (info level as well, so that a test run with
// fatal warnings goes on; written whatever the rules say).
enum tagLogCategory : int {
    logError = 1,
    logWarning = 2,
    logInfo = 4,
    logDevice = 8,
    logTrace = 32,
};

// "Error", "Trace", ...: the label a line of that kind carries in every sink.
UTILITIES_EXPORT std::string GetStringLogCategory(int category);

// The one road of the program's messages. Messages of the "tunewright.*" logging categories
// reach the sinks that are switched on: the application log file (LoggerTS, on unless
// switched off), standard error (portwise --verbose) and a log window, reached by a queued
// call of a slot taking the line as a QString. Messages of other categories (Qt's own, a
// test's) go on to the handler that was installed before. Which levels pass is decided by
// the logging categories' filter rules, which Trace and Events set. The handler runs on the
// thread that logs (port and query threads included) and serialises the sinks.
class UTILITIES_EXPORT LogRoute
{
public:
    // Puts the handler in front of the one installed now. The library does it when it is
    // loaded; a QtTest program does it again after QtTest has taken the handler, and hands
    // it back with Uninstall before QtTest ends.
    static void Install();
    static void Uninstall();

    // Trace lines (debug level) of every tunewright category: the Trace switch, --verbose.
    static void Trace(bool on);
    static bool Trace();
    // Device and port events (info level); errors are written either way.
    static void Events(bool on);
    static bool Events();

    static void FileSink(bool on);
    static void ErrorSink(bool on);
    static bool ErrorSink();
    // `window`'s `slot` (a name, e.g. "Append") gets each line through a queued call; a
    // window removes itself before it goes.
    static void WindowSink(QObject *window, const char *slot);
    static void RemoveWindowSink(QObject *window);

    // Sends `text` as a message of `kind` in `category`: what the TW_LOG macros call.
    static void Write(const QLoggingCategory &category, int kind, const std::string &text);
    static bool Enabled(const QLoggingCategory &category, int kind)
    {
        return kind == logError || (kind == logTrace ? category.isDebugEnabled() : category.isInfoEnabled());
    }
};

// Builds the line only when `kind` passes in `category` and ends it with " L" and the line number.
#define TW_LOG(category, kind, expr)                             \
    do {                                                         \
        if (LogRoute::Enabled(category(), kind)) {               \
            std::ostringstream tw_log_os_;                       \
            tw_log_os_ << expr << " L" << __LINE__;              \
            LogRoute::Write(category(), kind, tw_log_os_.str()); \
        }                                                        \
    } while (0)

// The same for the few lines that carry no source line number.
#define TW_LOG_TEXT(category, kind, expr)                        \
    do {                                                         \
        if (LogRoute::Enabled(category(), kind)) {               \
            std::ostringstream tw_log_os_;                       \
            tw_log_os_ << expr;                                  \
            LogRoute::Write(category(), kind, tw_log_os_.str()); \
        }                                                        \
    } while (0)
