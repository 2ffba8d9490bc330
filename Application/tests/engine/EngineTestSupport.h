// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared set-up of the engine tests: an application object that records (instead
// of dying on) errors thrown out of slots, a wait on a condition that runs the event
// loop meanwhile, simulated radios by name and model, readable QString values in
// failure messages, simulated radios offered to searches, and the main of a search test.

#include "ErrorType.h"
#include "LoggerTS.h"
#include "Preferences.h"
#include "SimHarness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class EngineTestApp : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QCoreApplication::notify(receiver, event);
        } catch (const general::ErrorType &error) {
            errors.push_back(std::string(typeid(error).name()) + " at " + error.GetFile() + ":" +
                             std::to_string(error.GetLine()));
        }
        return false;
    }

    static inline std::vector<std::string> errors;
};

template <typename Done>
bool WaitUntil(Done done, int timeoutMs = 120000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return done();
}

inline SimHarness::Radio MakeRadio(const QString &name, const QString &model = "TQ6620", int baud = 115200,
                                   const QStringList &extra = {})
{
    SimHarness::Radio radio;
    radio.name = name;
    radio.model = model;
    radio.baud = baud;
    radio.extra = extra;
    return radio;
}

// Starts the simulated radios with their wire timing and a start-up after a reset, and offers
// their ports to searches as extra ports; `ports` gets them in the order given.
inline ::testing::AssertionResult StartSimulated(SimHarness &sim, const QList<SimHarness::Radio> &radios,
                                                 QList<QString> &ports)
{
    QString why;
    if (!sim.Start(radios, {}, &why))
        return ::testing::AssertionFailure() << "mirelsim did not start: " << why.toStdString();
    for (const SimHarness::Radio &radio : radios) {
        Preferences::Instance().AddExtraPort(sim.PortPath(radio.name));
        ports << sim.PortPath(radio.name);
    }
    return ::testing::AssertionSuccess();
}

// Runs the tests in private settings and data folders, without extra ports or a ledger from
// the environment, with the reply timeout `commTimeoutMs`; QUERY_TEST_LOG echoes the log.
inline int RunEngineTests(int argc, char **argv, int commTimeoutMs)
{
    static QTemporaryDir dir;
    qputenv("TUNEWRIGHT_SETTINGS_FILE", (dir.path() + "/settings.ini").toLocal8Bit());
    qputenv("TUNEWRIGHT_DATA_DIR", (dir.path() + "/data").toLocal8Bit());
    qunsetenv("TUNEWRIGHT_EXTRA_PORTS");
    qunsetenv("TUNEWRIGHT_LEDGER");
    Preferences::Instance().CommTimeout(commTimeoutMs);
    if (qEnvironmentVariableIsSet("QUERY_TEST_LOG")) {
        LoggerTS::Instance().mask = logError | logDevice | logTrace;
        LoggerTS::Instance().EchoToStderr(true);
    }
    EngineTestApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
