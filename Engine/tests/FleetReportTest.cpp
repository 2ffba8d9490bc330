// SPDX-License-Identifier: GPL-3.0-or-later
// The acceptance report read from a ledger of recorded provisioning events: each slot's
// state and facts, a failed and a missing slot standing out, text from radios escaped, the
// key never shown, loopback results of the radio, other networks left out.
#include <tunewright/engine/FleetReport.h>
#include <tunewright/engine/Ledger.h>

#include "PrivateDataEnvironment.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// object and deletes it, so this pointer must not be deleted. The cast is needed because the call
// returns the base type.
PrivateDataEnvironment *const environment =
    static_cast<PrivateDataEnvironment *>(::testing::AddGlobalTestEnvironment(new PrivateDataEnvironment));

const QString network = "pumpstation-north";
const QDateTime start = QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);

// What the station records: the network's facts once, then one event per radio written.
class FleetReportTest : public ::testing::Test
{
protected:
    // Every test gets a new ledger file in its own temporary directory, already holding the plan.
    // A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ledger = std::make_unique<Ledger>(QString(), dir.filePath("Ledger.sqlite"));
        ASSERT_TRUE(ledger->Usable()) << ledger->Problem().toStdString();
        LedgerEvent plan;
        plan.operation = "plan";
        plan.time = start;
        plan.outcome = "planned";
        plan.details = {{"network", network}, {"type", "point-to-multipoint"}, {"digest", "d1"}, {"system_id", 4711},
                        {"channel", 20},      {"equipment_baud", 9600},        {"parity", "off"}};
        ASSERT_GT(ledger->Record(plan), 0);
    }

    // Records one provisioning event `minute` minutes after the start and returns it, so that a
    // test can change it and record it again. The slot's name doubles as its label. Pass `net` to
    // put a radio of another network into the same ledger.
    LedgerEvent Provision(const QString &slot, const QString &role, const QString &mac, const QString &outcome,
                          int minute, const QString &net = network)
    {
        LedgerEvent e;
        e.operation = "provision";
        e.time = start.addSecs(60 * minute);
        e.station = "bench-2";
        e.user = "tech";
        e.port = "/dev/ttyUSB0";
        e.mac = mac;
        e.model = "TQ6620";
        e.identity = "TQ6620-100M-485-01";
        e.firmware = "v2.41hx";
        e.settingsBefore = {{"channel", "33"}, {"system_id", "1"}};
        e.settingsAfter = {{"channel", "20"}, {"system_id", "4711"}};
        // Two values that are easy to tell apart and to find in the page, one for the image before
        // writing and one for the image after.
        e.imageBefore = QString(64, 'a');
        e.imageAfter = QString(64, 'b');
        e.outcome = outcome;
        // The report takes the settings it shows from "written". The key is put in on purpose,
        // with a recognisable value, so that a test can prove it is left out.
        e.details = {{"network", net},
                     {"digest", "d1"},
                     {"slot", slot},
                     {"role", role},
                     {"label", slot},
                     {"written", QVariantMap{{"channel", "20"},
                                             {"system_id", "4711"},
                                             {"role", role},
                                             {"encryption_key", "00 11 22 33 44 55 66"}}}};
        // EXPECT and not ASSERT, since the fatal form cannot be used in a function that returns a
        // value.
        EXPECT_GT(ledger->Record(e), 0) << ledger->Problem().toStdString();
        return e;
    }

    // Records a test of 50 runs, so each pass is worth 2 percent and 48 passes are the least that
    // count as PASS: 49 gives 98.0 and PASS, 20 gives 40.0 and FAIL. The event names no network or
    // slot, so the MAC address is what ties it to a radio.
    void Loopback(const QString &mac, int minute, int passes)
    {
        LedgerEvent e;
        e.operation = "loopback";
        e.time = start.addSecs(60 * minute);
        e.mac = mac;
        e.outcome = passes >= 48 ? "PASS" : "FAIL";
        e.details = {{"runs", 50}, {"passes", passes}, {"percentage", passes * 2.0}, {"verdict", e.outcome}};
        EXPECT_GT(ledger->Record(e), 0);
    }

    const QList<FleetReport::PlannedSlot> planned = {
        {"PSN-base", "server"}, {"PSN-well-1", "client"}, {"PSN-well-2", "client"}, {"PSN-well-3", "client"}};

    // The text of the table row that starts with the slot's label.
    static QString RowOf(const QString &html, const QString &label)
    {
        // Searching with the tags keeps one label from matching the start of a longer one. The row
        // runs from the last "<tr" before the label up to, but without, its "</tr>". An absent
        // label gives an empty string, on which a check that something is not contained passes, so
        // pair such a check with a positive one.
        const int at = html.indexOf("<b>" + label + "</b>");
        if (at < 0)
            return QString();
        const int begin = html.lastIndexOf("<tr", at);
        return html.mid(begin, html.indexOf("</tr>", at) - begin);
    }

    // Must stay above `ledger`: members are destroyed in reverse order, so the ledger is gone
    // before the directory holding its file is removed.
    QTemporaryDir dir;
    std::unique_ptr<Ledger> ledger;
};

TEST_F(FleetReportTest, EachSlotShowsItsLastOutcomeAndFailedAndMissingOnesStandOut)
{
    Provision("PSN-base", "server", "00:50:C2:AA:00:01", "verified", 1);
    // Pulled mid-write, then a second radio written into the same slot.
    Provision("PSN-well-1", "client", "00:50:C2:AA:00:02", "failed: the radio stopped answering", 2);
    // The later event decides the slot: failed at minute 2, verified at minute 5, so it counts as
    // verified and shows the second radio's address.
    Provision("PSN-well-1", "client", "00:50:C2:AA:00:05", "verified", 5);
    Provision("PSN-well-2", "client", "00:50:C2:AA:00:03", "verified", 3);
    // The reverse case: verified at minute 3, then a mismatch at minute 6. The outcome has no
    // "failed" prefix, yet it counts as a failure, and the report puts "Failed: " before it.
    Provision("PSN-well-2", "client", "00:50:C2:AA:00:03", "the read-back differs at byte 0x48", 6);
    // Another network's radio in the same ledger.
    Provision("PSN-well-3", "client", "00:50:C2:AA:00:09", "verified", 4, "pumpstation-south");

    // The plan names PSN-well-3, but its only event belongs to another network, so the slot has to
    // come out as missing.
    const FleetReport report = FleetReport::Read(*ledger, network, planned);
    ASSERT_TRUE(report.Known());
    ASSERT_EQ(report.Slots().size(), 4);
    struct Expected
    {
        const char *label;
        FleetReport::SlotState state;
        const char *mac;
    };
    const Expected expected[] = {
        {"PSN-base", FleetReport::SlotState::Verified, "00:50:C2:AA:00:01"},
        {"PSN-well-1", FleetReport::SlotState::Verified, "00:50:C2:AA:00:05"},
        {"PSN-well-2", FleetReport::SlotState::Failed, "00:50:C2:AA:00:03"},
        {"PSN-well-3", FleetReport::SlotState::Missing, ""},
    };
    for (int i = 0; i < 4; ++i) {
        const FleetReport::Slot &slot = report.Slots()[i];
        EXPECT_EQ(slot.label, expected[i].label);
        EXPECT_EQ(slot.state, expected[i].state) << expected[i].label;
        // A missing slot has no event, so `event` is tested before its address is read; an empty
        // address is expected there.
        EXPECT_EQ(slot.event ? slot.event->mac : QString(), expected[i].mac) << expected[i].label;
    }
    EXPECT_EQ(report.Count(FleetReport::SlotState::Verified), 2);

    const QString html = report.Html();
    for (const char *fact : {"pumpstation-north", "Point-to-multipoint", "4711", "9600", "Disabled"})
        EXPECT_TRUE(html.contains(fact)) << fact;
    // The three figures add up to the four planned slots: 2 verified, 1 failed, 1 not provisioned.
    EXPECT_TRUE(html.contains("2 of 4 verified"));
    EXPECT_TRUE(html.contains("1 failed"));
    EXPECT_TRUE(html.contains("1 not provisioned"));

    const QString failed = RowOf(html, "PSN-well-2");
    EXPECT_TRUE(failed.contains("class=\"failed\"")) << failed.toStdString();
    EXPECT_TRUE(failed.contains("Failed: the read-back differs at byte 0x48")) << failed.toStdString();
    const QString missing = RowOf(html, "PSN-well-3");
    EXPECT_TRUE(missing.contains("class=\"missing\"")) << missing.toStdString();
    EXPECT_TRUE(missing.contains("Not provisioned")) << missing.toStdString();
    EXPECT_FALSE(html.contains("00:50:C2:AA:00:09")) << "another network's radio is in the report";

    // The row shows readable text in place of the recorded values: "server" becomes "Server",
    // system_id becomes "System ID", and minute 1 after the 09:00 start becomes 09:01 UTC.
    const QString good = RowOf(html, "PSN-base");
    for (const char *fact :
         {"class=\"verified\"", "Server", "TQ6620-100M-485-01", "v2.41hx", "00:50:C2:AA:00:01", "Channel: 20",
          "System ID: 4711", "Role: Server", "bench-2", "tech", "2026-12-14 09:01 UTC"})
        EXPECT_TRUE(good.contains(fact)) << fact << " missing from " << good.toStdString();
    EXPECT_TRUE(html.contains(QString(64, 'a')) && html.contains(QString(64, 'b')));
    EXPECT_FALSE(html.contains("encryption_key")) << "the key reached the report";
    // Looks for the start of the key's value as well as its name. MAC addresses are written with
    // colons, so they cannot match this spaced form.
    EXPECT_FALSE(html.contains("00 11 22 33")) << "the key reached the report";
}

TEST_F(FleetReportTest, TextFromARadioOrTheLedgerIsEscaped)
{
    LedgerEvent e = Provision("PSN-base", "server", "00:50:C2:AA:00:01", "verified", 1);
    // The copy goes in as an event of its own, so the identifiers are cleared first. Its time is
    // 120 seconds after the start against 60 for the original, which makes it the slot's latest
    // event and its text the one shown.
    e.uuid.clear();
    e.id = 0;
    e.time = start.addSecs(120);
    e.identity = "TQ<6620>&\"x\"";
    e.firmware = "<script>alert(1)</script>";
    e.station = "bench & <b>2</b>";
    e.outcome = "failed: <i>gone</i>";
    ASSERT_GT(ledger->Record(e), 0);

    const QString html = FleetReport::Read(*ledger, network, planned).Html();
    EXPECT_TRUE(html.contains("TQ&lt;6620&gt;&amp;&quot;x&quot;")) << html.toStdString();
    EXPECT_TRUE(html.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_TRUE(html.contains("bench &amp; &lt;b&gt;2&lt;/b&gt;"));
    EXPECT_TRUE(html.contains("failed: &lt;i&gt;gone&lt;/i&gt;"));
    // Each piece includes the text inside or around the tag, because the page has markup of its
    // own: a bare "<b>" would also match the slot labels.
    for (const char *raw : {"<6620>", "<script>", "<b>2</b>", "<i>gone</i>"})
        EXPECT_FALSE(html.contains(raw)) << raw;
}

TEST_F(FleetReportTest, ARadioReverifiedKeepsTheSettingsItWasWrittenWithAndShowsItsLoopbackTests)
{
    Loopback("00:50:C2:AA:00:01", 0, 10); // before it was provisioned: another life
    Provision("PSN-base", "server", "00:50:C2:AA:00:01", "verified", 1);
    LedgerEvent again = Provision("PSN-base", "server", "00:50:C2:AA:00:01", "verified", 8);
    again.uuid.clear();
    again.id = 0;
    again.time = start.addSecs(60 * 9);
    // The last verification wrote nothing. The slot must take its state from this event but keep
    // the settings written by an earlier one, which is why system_id is still 4711 below.
    again.details["written"] = QVariantMap();
    ASSERT_GT(ledger->Record(again), 0);
    Loopback("00:50:C2:AA:00:01", 10, 49);
    Loopback("00:50:C2:AA:00:02", 11, 20); // another radio

    const FleetReport report = FleetReport::Read(*ledger, network, planned);
    const FleetReport::Slot &slot = report.Slots().first();
    EXPECT_EQ(slot.state, FleetReport::SlotState::Verified);
    EXPECT_EQ(slot.written.value("system_id").toString(), "4711");
    // One of three tests remains: minute 0 lies before the radio's first provisioning at minute 1,
    // and minute 11 belongs to another MAC address.
    ASSERT_EQ(slot.loopbacks.size(), 1);
    const QString row = RowOf(report.Html(), "PSN-base");
    EXPECT_TRUE(row.contains("Loopback PASS: 49 of 50 runs came back (98.0 %)")) << row.toStdString();
    EXPECT_FALSE(row.contains("10 of 50")) << row.toStdString();
    EXPECT_TRUE(row.contains("System ID: 4711")) << row.toStdString();
}

TEST_F(FleetReportTest, WithoutThePlanTheSlotsTheLedgerKnowsAreListed)
{
    Provision("PSN-well-2", "client", "00:50:C2:AA:00:03", "verified", 1);
    Provision("PSN-base", "server", "00:50:C2:AA:00:01", Ledger::inProgress, 2);

    // No planned slots are passed, so the list comes from the provisioning events alone.
    // PSN-well-2 stays ahead of PSN-base, in the order of the events and not of the labels, and no
    // slot can be missing.
    const FleetReport report = FleetReport::Read(*ledger, network);
    ASSERT_EQ(report.Slots().size(), 2);
    EXPECT_EQ(report.Slots()[0].label, "PSN-well-2");
    EXPECT_EQ(report.Slots()[1].label, "PSN-base");
    EXPECT_EQ(report.Slots()[1].state, FleetReport::SlotState::InProgress);
    EXPECT_TRUE(RowOf(report.Html(), "PSN-base").contains("Not finished"));

    // A network without a plan event is not an error: the report is unknown and has no slots, and
    // Html() still returns a page that says so.
    const FleetReport unknown = FleetReport::Read(*ledger, "no-such-network");
    EXPECT_FALSE(unknown.Known());
    EXPECT_TRUE(unknown.Slots().isEmpty());
    EXPECT_TRUE(unknown.Html().contains("The ledger holds no plan of this network."));
}

} // namespace
