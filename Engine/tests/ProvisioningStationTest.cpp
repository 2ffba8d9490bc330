// SPDX-License-Identifier: GPL-3.0-or-later
// The provisioning station against simulated radios: a radio pulled in the middle of its
// write gives its slot back with the snapshot named and takes it again once plugged in;
// a station asked to stop lets the writes in progress finish.
#include "StationTestFixture.h"

#include <tunewright/engine/ConfigurationWriter.h>
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/PlanCheck.h>
#include <tunewright/engine/ProvisioningStation.h>

#include <QDateTime>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "MirelDevice.h"

#include <memory>
#include <set>
#include <vector>

namespace {

class ProvisioningStationTest : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        ASSERT_TRUE(StartRadios());
    }

    static QList<LedgerEvent> Provisions() { return Events(Ledger::opProvision); }
};

TEST_F(ProvisioningStationTest, ARadioPulledMidWriteGivesItsSlotBackAndTakesItAgainWhenPluggedIn)
{
    {
        ProvisioningStation station;
        bool pulled = false;
        // Pulled right after the MAC check, in the first block of the write.
        QObject::connect(&station, &ProvisioningStation::slotChanged, [&](int index) {
            if (index == 1 && station.State(1) == ProvisioningStation::ssWriting && !pulled) {
                pulled = true;
                EXPECT_TRUE(sim.Control(QStringLiteral("unplug-after b %1").arg(15 + 10 + 4)).startsWith("ok"));
            }
        });
        QSignalSpy finished(&station, &ProvisioningStation::finished);
        ASSERT_TRUE(station.Start(plan, ports, true)) << station.StartError().toStdString();
        ASSERT_TRUE(finished.wait(120000));
        ASSERT_TRUE(pulled);
        EXPECT_EQ(station.State(0), ProvisioningStation::ssVerified);
        EXPECT_EQ(station.State(1), ProvisioningStation::ssFailed);
        EXPECT_EQ(station.Failures(), 1);
        const QString reason = station.Slots()[1].reason;
        EXPECT_TRUE(reason.contains(".prf")) << reason.toStdString();
        // The slot is open again, and the ledger keeps the failed write with its snapshot.
        EXPECT_FALSE(Ledger::Default().Claims(plan.Network()).contains("well"));
        QList<LedgerEvent> events;
        for (const LedgerEvent &e : Provisions()) {
            if (e.mac == "00:50:C2:AA:00:0B")
                events << e;
        }
        ASSERT_EQ(events.size(), 1);
        const LedgerEvent &last = events.last();
        EXPECT_NE(last.outcome, "verified");
        EXPECT_NE(last.outcome, Ledger::inProgress);
        EXPECT_TRUE(QFileInfo::exists(last.snapshot)) << last.snapshot.toStdString();
    }

    ASSERT_TRUE(sim.Control("plug b").startsWith("ok"));
    ProvisioningStation again;
    QSignalSpy finished(&again, &ProvisioningStation::finished);
    ASSERT_TRUE(again.Start(plan, ports, true)) << again.StartError().toStdString();
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(again.State(1), ProvisioningStation::ssVerified) << again.Slots()[1].reason.toStdString();
    EXPECT_EQ(again.Slots()[1].mac, "00:50:C2:AA:00:0B");
    EXPECT_EQ(again.Failures(), 0);
    // The server was read back, not written again.
    EXPECT_TRUE(again.Slots()[0].reverified);
    EXPECT_EQ(static_cast<unsigned char>(sim.Image("b")[0x76]), 42);
}

TEST_F(ProvisioningStationTest, StopLetsTheWritesInProgressFinish)
{
    ProvisioningStation station;
    std::set<int> writingAtStop;
    QObject::connect(&station, &ProvisioningStation::slotChanged, [&](int index) {
        if (station.State(index) != ProvisioningStation::ssWriting || station.Stopping())
            return;
        for (int i = 0; i < station.Total(); ++i) {
            if (station.State(i) == ProvisioningStation::ssWriting)
                writingAtStop.insert(i);
        }
        station.Stop();
    });
    QSignalSpy finished(&station, &ProvisioningStation::finished);
    // Watching (not once): only Stop ends it.
    ASSERT_TRUE(station.Start(plan, ports, false)) << station.StartError().toStdString();
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_FALSE(station.Running());
    ASSERT_FALSE(writingAtStop.empty());
    for (int i : writingAtStop)
        EXPECT_EQ(station.State(i), ProvisioningStation::ssVerified)
            << station.Slots()[static_cast<size_t>(i)].reason.toStdString();
    for (int i = 0; i < station.Total(); ++i)
        EXPECT_NE(station.State(i), ProvisioningStation::ssWriting);
    for (const LedgerEvent &e : Provisions())
        EXPECT_NE(e.outcome, Ledger::inProgress);
}

// A slot whose write a station began and never ended (it was killed) goes to the next radio
// once that write is long past; a write begun a moment ago keeps its slot.
TEST_F(ProvisioningStationTest, ASlotLeftInTheMiddleOfAWriteLongAgoIsTakenByTheNextRadio)
{
    for (const bool longAgo : {false, true}) {
        Ledger::SetDefault(new Ledger(QString(), dir.filePath(longAgo ? "old.sqlite" : "new.sqlite")));
        const QString gone = "00:50:C2:AA:00:99";
        ASSERT_EQ(Ledger::Default().Claim(plan.Network(), "well", gone), gone);
        LedgerEvent e;
        e.operation = QString::fromLatin1(Ledger::opProvision);
        e.mac = gone;
        e.outcome = Ledger::inProgress;
        e.time = QDateTime::currentDateTimeUtc().addSecs(longAgo ? -2 * 3600 : -60);
        e.details = {{"network", plan.Network()}, {"digest", plan.Digest()}, {"slot", "well"}, {"label", "well"}};
        ASSERT_GT(Ledger::Default().Record(e), 0);

        ProvisioningStation station;
        QSignalSpy refused(&station, &ProvisioningStation::radioRefused);
        QSignalSpy finished(&station, &ProvisioningStation::finished);
        ASSERT_TRUE(station.Start(plan, ports, true)) << station.StartError().toStdString();
        ASSERT_TRUE(finished.wait(120000));
        EXPECT_EQ(station.State(0), ProvisioningStation::ssVerified);
        if (longAgo) {
            EXPECT_EQ(station.State(1), ProvisioningStation::ssVerified) << station.Slots()[1].reason.toStdString();
            EXPECT_EQ(station.Slots()[1].mac, "00:50:C2:AA:00:0B");
            EXPECT_EQ(refused.count(), 0);
        } else {
            EXPECT_EQ(station.Slots()[1].mac, gone);
            EXPECT_EQ(refused.count(), 1);
            EXPECT_TRUE(sim.Writes("b").isEmpty());
        }
    }
}

TEST_F(ProvisioningStationTest, ARadioOfAnotherNetworkIsNamedByTheCheckOfAttachedRadios)
{
    std::unique_ptr<MirelDevice> radio = PlanCheck::SampleOf("TQ6620");
    ASSERT_TRUE(radio);
    std::vector<char> image = radio->Memory();
    const char mac[] = {0x00, 0x50, char(0xC2), char(0xAA), 0x00, 0x0B};
    std::copy(mac, mac + 6, image.begin() + 0x80);
    radio->Memory(image);
    EXPECT_TRUE(PlanCheck::CheckRadios(plan, {radio.get()}, &Ledger::Default()).isEmpty());

    // Provisioned into another network before, and that write verified.
    LedgerEvent e;
    e.operation = QString::fromLatin1(Ledger::opProvision);
    Ledger::Describe(e, *radio, false);
    e.outcome = "verified";
    e.details = {{"network", "pumpstation-south"}, {"slot", "south-3"}, {"label", "south-3"}, {"role", "client"}};
    ASSERT_GT(Ledger::Default().Record(e), 0);
    QStringList problems = PlanCheck::CheckRadios(plan, {radio.get()}, &Ledger::Default());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("00:50:C2:AA:00:0B is already south-3 of the network pumpstation-south"))
        << problems[0].toStdString();

    // Its one possible slot taken by another radio: it fits no open slot.
    ASSERT_EQ(Ledger::Default().Claim(plan.Network(), "well", "00:50:C2:AA:00:77"), "00:50:C2:AA:00:77");
    problems = PlanCheck::CheckRadios(plan, {radio.get()}, &Ledger::Default());
    ASSERT_EQ(problems.size(), 2);
    // Only the pinned server slot is open, and it is kept for another radio.
    EXPECT_TRUE(problems[0].contains("no open slot")) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains("base is kept for the radio 00:50:C2:AA:00:0A")) << problems[0].toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    return RunEngineTests(argc, argv, 200);
}
