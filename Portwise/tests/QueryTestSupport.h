// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared set-up of the query engine tests: temporary settings with a short
// communication timeout, an application object that records (instead of
// dying on) errors thrown out of slots, and a wait on a condition that runs
// the event loop meanwhile.

#include "ErrorType.h"
#include "LoggerTS.h"
#include "Preferences.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

class QueryTestApp : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const general::ErrorType &error) {
            errors.push_back(std::string(typeid(error).name()) + " code " + std::to_string(error.GetCode()) +
                             " at " + error.GetFile() + ":" + std::to_string(error.GetLine()));
        }
        return false;
    }

    static std::vector<std::string> errors;
};

inline std::vector<std::string> QueryTestApp::errors;

// Call first in main, before anything reads Preferences or the loggers.
inline void UseQueryTestSettings()
{
    static QTemporaryDir dir;
    qputenv("TUNEWRIGHT_SETTINGS_FILE", (dir.path() + "/settings.ini").toLocal8Bit());
    qputenv("TUNEWRIGHT_DATA_DIR", (dir.path() + "/data").toLocal8Bit());
    qunsetenv("TUNEWRIGHT_EXTRA_PORTS");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Short enough for a walk over 32 settings within half a minute, long enough for
    // the port thread's polling pauses on a busy machine.
    Preferences::Instance().CommTimeout(600);
    // QUERY_TEST_LOG=1 shows the device and trace lines on standard error.
    if (qEnvironmentVariableIsSet("QUERY_TEST_LOG")) {
        LoggerTS::Instance().mask = logError | logDevice | logTrace;
        LoggerTS::Instance().EchoToStderr(true);
    }
}

// Runs the event loop until `done` holds or the time is up; returns `done()`.
template <typename Done>
bool WaitUntil(Done done, int timeoutMs = 60000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return done();
}

#define QUERY_TEST_MAIN()                                                    \
    int main(int argc, char **argv)                                          \
    {                                                                        \
        UseQueryTestSettings();                                              \
        QueryTestApp app(argc, argv);                                        \
        ::testing::InitGoogleTest(&argc, argv);                              \
        return RUN_ALL_TESTS();                                              \
    }
