// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared set-up of the engine tests: an application object that records (instead
// of dying on) errors thrown out of slots, a wait on a condition that runs the event
// loop meanwhile, simulated radios by name and model, readable QString values in
// failure messages, simulated radios offered to searches, and the main of a search test.

#include "ErrorRecordingApplication.h"
#include "Preferences.h"
#include "PrivateTestSettings.h"
#include "SimHarness.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using EngineTestApp = ErrorRecordingApplication<QCoreApplication>;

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

// Runs the tests in private settings, with the reply timeout `commTimeoutMs`.
inline int RunEngineTests(int argc, char **argv, int commTimeoutMs)
{
    UsePrivateTestSettings(commTimeoutMs);
    EngineTestApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
