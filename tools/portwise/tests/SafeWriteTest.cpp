// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of portwise's safe writes and its output rules: the snapshot taken
// before every write and put back by restore, failures that say what the radio holds,
// JSON errors, refused repeated options, profiles and terminal-safe text.
#include "SimHarness.h"
#include "ToolRunner.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs portwise against simulated radios and compares what it says with what the radio's image and
// the saved snapshot really hold. The unplug tests stop the tool at its question, arm the
// simulator to drop the radio after a set number of bytes, answer yes, and then restore from the
// snapshot path the tool printed. Smaller tests cover JSON results and errors, the reading of
// profiles, the escaping of control bytes and the shutdown of a search. Each test starts its own
// tool, so snapshots never pass from one test to the next.
const char *macA = "0a1b2c3d4e01";

// The extra entries are passed on as key=value words such as "channel=20". Radios made here share
// one MAC, which works because no simulator in these tests is started with two of them.
SimHarness::Radio Radio(const QString &name, QStringList extra = {})
{
    SimHarness::Radio r;
    r.name = name;
    r.mac = macA;
    r.extra = extra;
    return r;
}

// The radio is pulled after a number of bytes of the write (counted once the radio was
// found): the MAC check takes 15, the guarded write session 6 + 4 + 2 x 132 + 5, the
// hard reset 8, then the re-find's first ping starts.
struct UnplugRow
{
    const char *name;
    // The count starts when the unplug command is given, while the tool waits at its question, so
    // the bytes spent on finding the radio are not part of it.
    int bytes;
    QStringList change;
    const char *reasonPart;
    bool taken; // the radio holds the new image afterwards
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it a failing row would be shown as raw bytes.
void PrintTo(const UnplugRow &row, std::ostream *os)
{
    *os << row.name;
}

class SafeWriteUnplugTest : public ::testing::TestWithParam<UnplugRow>
{
protected:
    SimHarness sim;
    ToolRunner tool;
};

// The order of steps matters: the image is read before the change, the unplug is armed before the
// answer, and the radio is plugged in again before the restore. The final comparison then proves
// that the snapshot holds the complete old image, wherever the write was cut off.
TEST_P(SafeWriteUnplugTest, SnapshotTakenBeforeTheWriteIsPutBackByRestore)
{
    const UnplugRow row = GetParam();
    QString error;
    ASSERT_TRUE(sim.Start({Radio("radio1", {"channel=20", "sysid=7"})}, {}, &error)) << error.toStdString();
    const QString port = sim.PortPath("radio1");
    const QByteArray before = sim.Image("radio1");

    QProcess process;
    // The write has not begun while the question is open. That pause gives the test a fixed point
    // from which to count bytes.
    QByteArray err = tool.StartUntilQuestion(
        process, QStringList{"set", "--port", port, "--confirm", "--timeout", "8"} + row.change);
    ASSERT_TRUE(err.contains("[y/N]")) << err.toStdString();
    ASSERT_TRUE(sim.Control(QStringLiteral("unplug-after radio1 %1").arg(row.bytes)).startsWith("ok"));
    process.write("y\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(180000)) << "portwise did not finish";
    // What was read up to the question is kept and the rest appended, because the snapshot path
    // may be in either part.
    err += process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(row.reasonPart)) << err.toStdString();

    // The path is taken from the message, as a user would do it. The pattern ends at the first
    // blank, so it relies on a data folder without blanks in its path.
    const QRegularExpressionMatch saved =
        QRegularExpression("the current settings are saved in (\\S+\\.prf)").match(QString::fromUtf8(err));
    ASSERT_TRUE(saved.hasMatch()) << err.toStdString();
    const QString snapshot = saved.captured(1);
    EXPECT_TRUE(QFileInfo(snapshot).fileName().startsWith(QStringLiteral("%1-").arg(macA))) << snapshot.toStdString();
    EXPECT_TRUE(QFileInfo(snapshot).absolutePath().endsWith("/Backups")) << snapshot.toStdString();

    // Plugged in again, one command puts the old settings back.
    ASSERT_TRUE(sim.Control("plug radio1").startsWith("ok"));
    const ToolRunner::Result restore = tool.Run({"restore", "--port", port, "--profile", snapshot});
    ASSERT_EQ(restore.exitCode, 0) << Describe(restore).toStdString();
    // If the radio took the new image, restore has to write the old one back. If the write was cut
    // off earlier, the radio still holds its old image and restore finds nothing to do.
    EXPECT_TRUE(restore.out.contains(row.taken ? "written and verified" : "already has these settings"))
        << Describe(restore).toStdString();
    // Comparing hex text keeps a failure message readable, which raw image bytes would not be.
    EXPECT_EQ(sim.Image("radio1").toHex(), before.toHex());
}

// The guarded session adds up to 6 + 4 + 264 + 5 = 279 bytes. Byte 8 falls inside the 15-byte MAC
// check. 15 + 10 + 60 = 85 falls 60 bytes into the first 132-byte block, so that block never
// completes and the old image stays. 15 + 279 + 8 = 302 is reached when the hard reset is out, and
// 305 is three bytes into the ping that follows. Only the last two rows leave the new image in the
// radio.
INSTANTIATE_TEST_SUITE_P(
    Points, SafeWriteUnplugTest,
    ::testing::Values(UnplugRow{"DuringTheMacCheck", 8, {"--channel", "33"}, "nothing written", false},
                      UnplugRow{"DuringTheFirstBlock",
                                15 + 10 + 60,
                                {"--channel", "33"},
                                "the radio may hold part of the new settings; the previous settings are in",
                                false},
                      UnplugRow{"DuringTheReadBack",
                                15 + 279 + 8,
                                {"--channel", "33"},
                                "the radio accepted the new settings but did not answer when its memory was read back",
                                true},
                      UnplugRow{"DuringTheRefind",
                                15 + 279 + 8 + 3,
                                {"--channel", "33", "--baud", "57600"},
                                "the radio accepted the new settings but was not found again at 57600 baud; it may "
                                "need a power cycle; the previous settings are in",
                                true}),
    [](const ::testing::TestParamInfo<UnplugRow> &info) { return std::string(info.param.name); });

// The JSON result and standard error must name the same snapshot. Dumping that file has to give
// system id 7, the value before the change to 8, which shows that the snapshot was taken ahead of
// the write.
TEST(SafeWriteTest, SetPrintsTheSnapshotAndReportsTheReadBack)
{
    SimHarness sim;
    QString error;
    ASSERT_TRUE(sim.Start({Radio("radio1", {"sysid=7"})}, {}, &error)) << error.toStdString();
    const QByteArray before = sim.Image("radio1");
    ToolRunner tool;
    const ToolRunner::Result r = tool.Run({"set", "--port", sim.PortPath("radio1"), "--system-id", "8", "--json"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    const QJsonObject o = r.Json().object();
    EXPECT_TRUE(o["verified"].toBool());
    const QString snapshot = o["snapshot"].toString();
    // The existence check is fatal because the dump below would otherwise fail for a reason that
    // hides the missing file.
    ASSERT_TRUE(QFileInfo::exists(snapshot)) << Describe(r).toStdString();
    EXPECT_TRUE(r.err.contains(snapshot.toUtf8())) << Describe(r).toStdString();
    const ToolRunner::Result dump = tool.Run({"dump", snapshot, "--json"});
    ASSERT_EQ(dump.exitCode, 0) << Describe(dump).toStdString();
    EXPECT_EQ(dump.Json().object()["system_id"].toInt(), 7);
    EXPECT_EQ(dump.Json().object()["mac"].toString(), macA);
}

// A failing command asked for JSON still prints one document: the error and the status.
struct JsonErrorRow
{
    const char *name;
    QStringList arguments;
    int exit;
    const char *errorPart;
};

// Prints the row's name in failure messages, as for the unplug rows.
void PrintTo(const JsonErrorRow &row, std::ostream *os)
{
    *os << row.name;
}

class JsonErrorTest : public ::testing::TestWithParam<JsonErrorRow>
{};

// The same words are looked for in the JSON error and on standard error, so a script and a person
// at the terminal both learn the reason. The exit status inside the document must equal that of
// the process.
TEST_P(JsonErrorTest, FailureIsOneJsonDocumentWithTheExitStatus)
{
    const JsonErrorRow row = GetParam();
    ToolRunner tool;
    const ToolRunner::Result r = tool.Run(row.arguments + QStringList{"--json"}, 60000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, row.exit) << Describe(r).toStdString();
    const QJsonObject o = r.Json().object();
    // An output that is no JSON object gives an empty object here, so this check stops the test
    // before the fields are read.
    ASSERT_FALSE(o.isEmpty()) << Describe(r).toStdString();
    EXPECT_EQ(o["exit"].toInt(), row.exit);
    EXPECT_TRUE(o["error"].toString().contains(row.errorPart)) << Describe(r).toStdString();
    EXPECT_TRUE(r.err.contains(row.errorPart)) << Describe(r).toStdString();
}

// The repeated options are refused with status 2, as wrong usage. /dev/null stands in as the port,
// since the refusal does not depend on a radio being there.
INSTANTIATE_TEST_SUITE_P(
    Failures, JsonErrorTest,
    ::testing::Values(JsonErrorRow{"RepeatedMac",
                                   {"set", "--port", "/dev/null", "--mac", "0a1b2c3d4e01", "--mac", "0a1b2c3d4e02",
                                    "--channel", "3"},
                                   2,
                                   "--mac is given more than once"},
                      JsonErrorRow{"RepeatedChannel",
                                   {"set", "--port", "/dev/null", "--channel", "3", "--channel", "4"},
                                   2,
                                   "--channel is given more than once"},
                      JsonErrorRow{"MissingProfile", {"dump", "/nonexistent/radio.prf"}, 2, "does not exist"},
                      JsonErrorRow{"UnknownCommand", {"frobnicate"}, 2, "unknown command"}),
    [](const ::testing::TestParamInfo<JsonErrorRow> &info) { return std::string(info.param.name); });

// Profiles written by hand or by other tools: the blank after a row's last pair is optional.
class ProfileRowTest : public ::testing::TestWithParam<bool>
{};

// The same image is written out in both row forms and must give the same channel and MAC. The
// parameter goes to DumpText and chooses whether the trailing blank is written.
TEST_P(ProfileRowTest, RowsOfSixteenPairsAreReadWithOrWithoutTheTrailingBlank)
{
    SimHarness sim;
    QString error;
    ASSERT_TRUE(sim.Start({Radio("radio1", {"channel=21"})}, {}, &error)) << error.toStdString();
    ToolRunner tool;
    const QString path = tool.Path("radio.prf");
    ASSERT_TRUE(WriteFile(path, DumpText(sim.Image("radio1"), GetParam())));
    const ToolRunner::Result r = tool.Run({"dump", path, "--json"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    EXPECT_EQ(r.Json().object()["channel"].toInt(), 21);
    EXPECT_EQ(r.Json().object()["mac"].toString(), macA);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProfileRowTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &info) {
    return std::string(info.param ? "WithBlank" : "WithoutBlank");
});

// Firmware text holding a clear-screen sequence and a bell, from a radio or a profile.
TEST(TerminalSafeTextTest, EscapeAndBellBytesArePrintedEscaped)
{
    // This first simulator only supplies a valid image to patch. The patched profile is then
    // loaded into a second simulator, so the same text reaches the tool once from a file and once
    // from a radio.
    SimHarness sim;
    QString error;
    ASSERT_TRUE(sim.Start({Radio("plain")}, {}, &error)) << error.toStdString();
    QByteArray image = sim.Image("plain");
    ASSERT_EQ(image.size(), 256);
    // Seven bytes replace seven: escape, "[2J", bell, "AB". The image therefore stays at 256
    // bytes. The literal is split after \x07 because A and B are hex digits and would otherwise be
    // read as part of the escape.
    image.replace(0x1D, 7,
                  QByteArray("\x1b[2J\x07"
                             "AB",
                             7));
    ToolRunner tool;
    const QString path = tool.Path("hostile.prf");
    ASSERT_TRUE(WriteFile(path, DumpText(image)));

    SimHarness hostile;
    ASSERT_TRUE(hostile.Start({Radio("hostile", {"profile=" + path})}, {}, &error)) << error.toStdString();

    const QList<QStringList> runs = {{"dump", path}, {"scan", "--port", hostile.PortPath("hostile")}};
    for (const QStringList &arguments : runs) {
        const ToolRunner::Result r = tool.Run(arguments);
        ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
        EXPECT_FALSE(r.out.contains('\x1b')) << arguments.first().toStdString();
        EXPECT_FALSE(r.out.contains('\x07')) << arguments.first().toStdString();
        // The control bytes must appear as the visible text \x1b and \x07, with the ordinary
        // characters around them unchanged, so nothing is silently dropped.
        EXPECT_TRUE(r.out.contains("\\x1b[2J\\x07AB")) << Describe(r).toStdString();
    }
    // JSON carries the bytes themselves, escaped the JSON way.
    const ToolRunner::Result json = tool.Run({"dump", path, "--json"});
    ASSERT_EQ(json.exitCode, 0) << Describe(json).toStdString();
    EXPECT_EQ(json.Json().object()["firmware"].toString(), QString::fromLatin1("\x1b[2J\x07"
                                                                               "AB"));
}

} // namespace

namespace {

// A radio that never answers keeps the search busy until the bound; the tool must then
// stop every query thread and its timers on their own threads. With fatal Qt warnings a
// timer stopped from another thread would abort the program.
TEST(QueryTeardownTest, SearchOfASilentRadioEndsCleanlyWithFatalWarnings)
{
    SimHarness sim;
    QString error;
    ASSERT_TRUE(sim.Start({Radio("quiet", {"silent=on"})}, {}, &error)) << error.toStdString();
    ToolRunner tool;
    QProcess process;
    QProcessEnvironment env = tool.Environment();
    // With this variable set, a Qt warning aborts the program. The abort would show below as an
    // exit status other than NormalExit.
    env.insert("QT_FATAL_WARNINGS", "1");
    process.setProcessEnvironment(env);
    process.start(ToolRunner::Program(), {"scan", "--port", sim.PortPath("quiet"), "--timeout", "3"});
    ASSERT_TRUE(process.waitForStarted(10000));
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000)) << "portwise did not finish";
    const QByteArray err = process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    // Status 1 is the expected result of a search that found no radio on the named port, so it
    // does not count as a crash.
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_FALSE(err.contains("Timers cannot be stopped from another thread")) << err.toStdString();
}

} // namespace
