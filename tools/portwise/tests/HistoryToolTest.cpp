// SPDX-License-Identifier: GPL-3.0-or-later
// portwise history: what set and backup did to a simulated radio, read back from the
// ledger as JSON, as a table (names not in ASCII intact, control characters escaped), as
// one event side by side, and as CSV; bad filters refused.
#include "SimHarness.h"
#include "ToolRunner.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Starts one simulated radio on channel 20 for each test, runs real commands against it and reads
// back what they left in the ledger. The history runs depend on the set and backup runs made
// before them with the same ToolRunner, and the exact event counts need a ledger with no earlier
// events of this radio. The refused options are a separate table of parameters that needs no
// radio.
class HistoryToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SimHarness::Radio r;
        r.name = "bench1";
        r.model = "TQ6620";
        r.mac = "0a1b2c3d4e01";
        r.baud = 115200;
        r.role = "client";
        r.extra = QStringList{"channel=20"};
        QString error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with an
        // empty port.
        ASSERT_TRUE(sim.Start({r}, {"--no-timing"}, &error)) << "mirelsim did not start: " << error.toStdString();
        port = sim.PortPath("bench1");
    }
    SimHarness sim;
    ToolRunner tool;
    QString port;
};

TEST_F(HistoryToolTest, ASetAndABackupAreListedWithTheirSettingsBeforeAndAfter)
{
    const auto set = tool.Run({"set", "--port", port, "--channel", "33"});
    ASSERT_EQ(set.exitCode, 0) << Describe(set).toStdString();
    const auto backup = tool.Run({"backup", "--port", port, "--out", tool.Path("bench1.prf")});
    ASSERT_EQ(backup.exitCode, 0) << Describe(backup).toStdString();

    // The filter is in capitals although the radio was set up in lowercase; the spelling must not
    // matter.
    const auto history = tool.Run({"history", "--mac", "0A1B2C3D4E01", "--json"});
    ASSERT_EQ(history.exitCode, 0) << Describe(history).toStdString();
    const QJsonArray events = QJsonDocument::fromJson(history.out).array();
    // Two commands leave three events, oldest first: set records a snapshot and then its write,
    // backup adds one more.
    ASSERT_EQ(events.size(), 3) << Describe(history).toStdString();
    const QJsonObject snapshot = events[0].toObject();
    const QJsonObject write = events[1].toObject();
    const QJsonObject saved = events[2].toObject();
    EXPECT_EQ(snapshot["operation"].toString(), "snapshot");
    EXPECT_EQ(write["operation"].toString(), "write");
    EXPECT_EQ(write["outcome"].toString(), "written and verified");
    // The ledger's own spelling has capitals and colons, unlike the filter and the simulator's
    // address.
    EXPECT_EQ(write["mac"].toString(), "0A:1B:2C:3D:4E:01");
    EXPECT_EQ(write["port"].toString(), port);
    EXPECT_EQ(write["settings_before"].toObject()["channel"].toString(), "20");
    EXPECT_EQ(write["settings_after"].toObject()["channel"].toString(), "33");
    // The key must not reach the listing, not even as an empty entry.
    EXPECT_FALSE(write["settings_after"].toObject().contains("encryption_key"));
    // The write names the snapshot taken just before it as the event that undoes it, and both give
    // the same snapshot.
    EXPECT_EQ(write["undo_event"].toInt(), snapshot["id"].toInt());
    EXPECT_EQ(write["snapshot"].toString(), snapshot["snapshot"].toString());
    // A SHA-256 is 32 bytes, so 64 hex digits.
    EXPECT_EQ(write["image_after_sha256"].toString().size(), 64);
    EXPECT_EQ(saved["operation"].toString(), "backup");
    EXPECT_EQ(saved["outcome"].toString(), "saved to " + tool.Path("bench1.prf"));

    const auto one = tool.Run({"history", "--event", QString::number(write["id"].toInt())});
    ASSERT_EQ(one.exitCode, 0) << Describe(one).toStdString();
    EXPECT_TRUE(QString::fromUtf8(one.out).contains(QRegularExpression("\\* channel\\s+20\\s+33")))
        << Describe(one).toStdString();

    const auto csv = tool.Run({"history", "--model", "TQ6620", "--csv"});
    ASSERT_EQ(csv.exitCode, 0) << Describe(csv).toStdString();
    // The rows end in CR LF; skipping empty parts drops the piece after the last one. Four lines
    // are the heading and three events.
    const QStringList lines = QString::fromUtf8(csv.out).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("id,time,station"));

    const auto none = tool.Run({"history", "--station", "no-such-bench", "--json"});
    // A filter that matches nothing is a success with an empty array, not an error.
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(none.out).array().size(), 0);
}

TEST_F(HistoryToolTest, NamesInUtf8ArePrintedIntactControlCharactersEscapedAndTheColumnsStayAligned)
{
    // A station name that is not ASCII and holds an escape sequence that would clear the screen.
    {
        QSettings settings(tool.Path("settings.ini"), QSettings::IniFormat);
        settings.setValue("StationName", QStringLiteral("Zoë\x1b[2J bench"));
        // Writes the file now, so that the status below also covers a failed write, and the tool
        // started later reads the name.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    // The doubled backslash stands for a real one: the single escape byte must appear as the four
    // characters \x1b.
    const QString stationShown = QStringLiteral("Zoë\\x1b[2J bench");
    const auto set = tool.Run({"set", "--port", port, "--channel", "33"});
    ASSERT_EQ(set.exitCode, 0) << Describe(set).toStdString();
    ASSERT_TRUE(QDir().mkpath(tool.Path(QStringLiteral("jörg"))));
    const QString saved = tool.Path(QStringLiteral("jörg/bench1.prf"));
    const auto backup = tool.Run({"backup", "--port", port, "--out", saved});
    ASSERT_EQ(backup.exitCode, 0) << Describe(backup).toStdString();

    // The table: the id right-aligned in five columns, the path as it was given.
    const auto table = tool.Run({"history", "--mac", "0a1b2c3d4e01"});
    ASSERT_EQ(table.exitCode, 0) << Describe(table).toStdString();
    const QStringList rows = QString::fromUtf8(table.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << Describe(table).toStdString();
    EXPECT_FALSE(table.out.contains('\x1b')) << Describe(table).toStdString();
    for (const QString &row : rows) {
        // An id below 10 fills five columns as four blanks and one digit; two blanks and the year
        // of the time follow.
        EXPECT_TRUE(row.contains(QRegularExpression("^ {4}\\d  \\d{4}-"))) << row.toStdString();
        // mid(7) skips the five id columns and the two blanks after them. Split at double blanks,
        // field 0 is then the time and field 1 the station, whose name holds only single blanks.
        EXPECT_EQ(row.mid(7).section("  ", 1, 1), stationShown) << row.toStdString();
    }
    EXPECT_TRUE(rows[2].endsWith("  saved to " + saved)) << Describe(table).toStdString();

    // One write side by side: unchanged settings keep their two leading blanks, so every
    // row's columns start where the heading's do.
    const int writeId = rows[1].trimmed().section(' ', 0, 0).toInt();
    const auto one = tool.Run({"history", "--event", QString::number(writeId)});
    ASSERT_EQ(one.exitCode, 0) << Describe(one).toStdString();
    EXPECT_FALSE(one.out.contains('\x1b')) << Describe(one).toStdString();
    // Empty lines are kept here, because the loop below takes one as the end of the settings
    // table.
    const QStringList lines = QString::fromUtf8(one.out).split('\n');
    // The facts: every value starts in the same column, the station's escaped.
    EXPECT_TRUE(lines.contains("station:   " + stationShown)) << Describe(one).toStdString();
    EXPECT_TRUE(lines.contains("mac:       0A:1B:2C:3D:4E:01")) << Describe(one).toStdString();
    const int heading = lines.indexOf(QRegularExpression("^  setting +before +after$"));
    ASSERT_GE(heading, 0) << Describe(one).toStdString();
    // The columns are measured from the heading instead of fixed, so the test holds if a longer
    // setting name widens the table.
    const int beforeColumn = lines[heading].indexOf("before");
    const int afterColumn = lines[heading].indexOf("after");
    int unchanged = 0;
    bool channelSeen = false;
    for (int i = heading + 1; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const QString &line = lines[i];
        // Two blanks must part the name from its value, and the value must start exactly under the
        // heading.
        EXPECT_EQ(line.mid(beforeColumn - 2, 2), "  ") << line.toStdString();
        EXPECT_NE(line.at(beforeColumn), ' ') << line.toStdString();
        // A changed row starts with a star and a blank, an unchanged one with two blanks.
        if (line.startsWith("  "))
            ++unchanged;
        if (line.startsWith("* channel")) {
            channelSeen = true;
            EXPECT_EQ(line.mid(beforeColumn, 2), "20") << line.toStdString();
            EXPECT_EQ(line.mid(afterColumn), "33") << line.toStdString();
        }
    }
    // Without these two checks an empty table would pass, as the loop would have compared nothing.
    EXPECT_TRUE(channelSeen) << Describe(one).toStdString();
    EXPECT_GT(unchanged, 0) << Describe(one).toStdString();
}

// One command line that history must refuse. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits or underscores.
struct BadHistoryRow
{
    const char *name;
    QStringList arguments;
};

// Found by gtest through the argument's namespace; without it a failure would show the row as raw
// bytes.
void PrintTo(const BadHistoryRow &row, std::ostream *os)
{
    *os << row.name;
}

class HistoryBadOptionsTest : public ::testing::TestWithParam<BadHistoryRow>
{};

TEST_P(HistoryBadOptionsTest, IsRefusedAsAUsageError)
{
    // No simulator is started: the options alone must lead to the usage status.
    ToolRunner tool;
    const auto r = tool.Run(QStringList{"history"} + GetParam().arguments);
    EXPECT_EQ(r.exitCode, 2) << Describe(r).toStdString();
}

// Two rows join options that are accepted singly: an event with a filter, and JSON with CSV.
INSTANTIATE_TEST_SUITE_P(Table, HistoryBadOptionsTest,
                         ::testing::Values(BadHistoryRow{"SinceNotADate", {"--since", "yesterday"}},
                                           BadHistoryRow{"EventZero", {"--event", "0"}},
                                           BadHistoryRow{"EventWithAFilter", {"--event", "3", "--mac", "0a1b2c3d4e01"}},
                                           BadHistoryRow{"JsonAndCsv", {"--json", "--csv"}},
                                           BadHistoryRow{"MacNotAnAddress", {"--mac", "radio-1"}},
                                           BadHistoryRow{"PortIsNotAFilter", {"--port", "/dev/ttyS0"}}),
                         [](const ::testing::TestParamInfo<BadHistoryRow> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
