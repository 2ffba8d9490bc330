// SPDX-License-Identifier: GPL-3.0-or-later
// The station on a thread of its own against simulated radios: what it reports reaches the
// owner's thread, its writes and its ledger records land in the owner's ledger, a ledger
// that refuses the plan ends the run with the reason, and the station can be dropped in
// the middle of a write.
#include "StationTestFixture.h"

#include <tunewright/engine/BackgroundStation.h>
#include <tunewright/engine/ConfigurationWriter.h>
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/NetworkPlan.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

using BackgroundStationTest = StationTest;

TEST_F(BackgroundStationTest, WritesEveryRadioAndReportsOnTheOwnersThread)
{
    ASSERT_TRUE(StartRadios());
    BackgroundStation station;
    int reportsElsewhere = 0;
    QObject::connect(&station, &BackgroundStation::slotChanged, [&](int) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++reportsElsewhere;
    });
    QSignalSpy changed(&station, &BackgroundStation::slotChanged);
    QSignalSpy finished(&station, &BackgroundStation::finished);
    ASSERT_TRUE(station.Start(plan, ports, true)) << station.StartError().toStdString();
    EXPECT_TRUE(station.Running());
    EXPECT_EQ(station.WatchedPorts(), QStringList(ports));
    ASSERT_TRUE(finished.wait(120000));

    EXPECT_FALSE(station.Running());
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(reportsElsewhere, 0);
    EXPECT_EQ(station.ProgressText(), "2 of 2 done");
    EXPECT_EQ(station.Failures(), 0);
    EXPECT_EQ(station.Slots()[0].mac, "00:50:C2:AA:00:0A");
    EXPECT_EQ(station.Slots()[1].mac, "00:50:C2:AA:00:0B");
    for (const char *radio : {"a", "b"})
        EXPECT_EQ(static_cast<unsigned char>(sim.Image(radio)[0x76]), 42) << radio;
    // The station's records and its writers' records are in the owner's ledger.
    int verified = 0;
    for (const LedgerEvent &e : Events(Ledger::opProvision))
        verified += e.outcome == "verified" ? 1 : 0;
    EXPECT_EQ(verified, 2);
    EXPECT_EQ(Events(Ledger::opWrite).size(), 2);
    EXPECT_EQ(Events(Ledger::opSnapshot).size(), 2);
}

TEST_F(BackgroundStationTest, APlanTheLedgerRefusesEndsTheRunWithTheReason)
{
    ASSERT_TRUE(StartRadios());
    {
        BackgroundStation first;
        QSignalSpy finished(&first, &BackgroundStation::finished);
        ASSERT_TRUE(first.Start(plan, ports, true));
        ASSERT_TRUE(finished.wait(120000));
        ASSERT_EQ(first.Done(), 2);
    }
    const int writesBefore = sim.Writes("a").size() + sim.Writes("b").size();

    // The same network with another system ID.
    BackgroundStation second;
    QSignalSpy failed(&second, &BackgroundStation::startFailed);
    QSignalSpy finished(&second, &BackgroundStation::finished);
    ASSERT_TRUE(second.Start(Plan(43), ports, true));
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_EQ(failed.count(), 1);
    const QString reason = failed.first().first().toString();
    EXPECT_TRUE(reason.contains("give it another name")) << reason.toStdString();
    EXPECT_EQ(second.StartError(), reason);
    EXPECT_FALSE(second.Running());
    EXPECT_EQ(sim.Writes("a").size() + sim.Writes("b").size(), writesBefore);

    // A plan with problems is refused at once, on this thread.
    NetworkPlan empty;
    EXPECT_FALSE(second.Start(empty, ports, true));
    EXPECT_FALSE(second.PlanErrors().isEmpty());
}

TEST_F(BackgroundStationTest, DroppedInTheMiddleOfAWriteRecordsTheWriteAsEnded)
{
    // At 9600 baud a write lasts over a second: long past the moment it is seen here.
    ASSERT_TRUE(StartRadios(9600));
    auto station = std::make_unique<BackgroundStation>();
    station->StepTimeout(60000);
    ASSERT_TRUE(station->Start(plan, ports, true));
    QElapsedTimer clock;
    clock.start();
    while (station->State(0) != ProvisioningStation::ssWriting && station->State(1) != ProvisioningStation::ssWriting &&
           clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(station->Running());
    // Silent radios keep the writes waiting for their replies.
    for (const char *radio : {"a", "b"})
        ASSERT_TRUE(sim.Control(QStringLiteral("set %1 silent=1").arg(radio)).startsWith("ok"));
    station.reset();

    const QList<LedgerEvent> events = Events(Ledger::opProvision);
    ASSERT_FALSE(events.isEmpty());
    for (const LedgerEvent &e : events)
        EXPECT_NE(e.outcome, Ledger::inProgress) << e.mac.toStdString();
    bool closed = false;
    for (const LedgerEvent &e : events)
        closed = closed || e.outcome.contains("the station was closed during the write");
    EXPECT_TRUE(closed);
}

} // namespace

int main(int argc, char **argv)
{
    return RunEngineTests(argc, argv, 200);
}
