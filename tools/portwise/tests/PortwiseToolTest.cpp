// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests: the portwise binary against radios simulated by mirelsim.
#include "SimHarness.h"
#include "ToolRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs the portwise program against simulated radios and judges it by its exit status, its output
// and the radio's 256-byte image, which is read from the simulator and not through the tool. A
// test starts its radios, often keeps an image from before the run, and compares it with the one
// after, so a write the tool does not mention still shows. Runs within a test share the simulator
// and the ToolRunner, so a later command meets what an earlier one left. The statuses expected are
// 0 for success, 1 for a failed run, 2 for refused input and 3 for the wrong radio.
const char *macA = "0a1b2c3d4e01";
// Both are lowercase without colons, as the scan, show and dump JSON and the error texts spell an
// address, so they compare directly.
const char *macB = "0a1b2c3d4e02";

// The profile text of an image as the program writes it, the printable characters beside
// each row (the shared DumpText leaves them out).
QByteArray DumpTextWithAscii(const QByteArray &image)
{
    QByteArray text;
    // Sixteen bytes make a row, and the inner loop reads all sixteen, so the size must be a
    // multiple of 16. An image of 256 bytes gives 16 rows.
    for (int row = 0; row < image.size(); row += 16) {
        QByteArray ascii;
        for (int i = row; i < row + 16; ++i) {
            // Where char is signed, 0xE3 would be -29 without the cast, and neither the hex digits
            // nor the range test would come out right.
            const unsigned char b = static_cast<unsigned char>(image[i]);
            // Two digits and a blank for each byte: 0x0A becomes "0a ". A row is thus 48
            // characters, four blanks, 16 characters and the newline, 69 in all.
            text += QByteArray::number(b, 16).rightJustified(2, '0') + ' ';
            // 0x41 is shown as A; 0x00 and 0xE3 lie outside the printable range and become dots.
            ascii += (b >= 0x20 && b <= 0x7E) ? static_cast<char>(b) : '.';
        }
        text += "    " + ascii + '\n';
    }
    return text;
}

// gtest makes a new fixture object for each test, so simulator and runner are shared by the runs
// of one test but not between tests.
class PortwiseToolTest : public ::testing::Test
{
protected:
    // Records why the start failed and returns the result, because a fatal assertion in here would
    // leave only this helper. The caller wraps the call in ASSERT_TRUE to end the test itself.
    bool StartSim(const QList<SimHarness::Radio> &radios)
    {
        QString error;
        const bool ok = sim.Start(radios, {}, &error);
        EXPECT_TRUE(ok) << "mirelsim did not start: " << error.toStdString();
        return ok;
    }

    QString Port(const QString &name) const { return sim.PortPath(name); }

    // Builds a radio description in one expression. The defaults give a client at 115200 baud;
    // `extra` takes the simulator's own "key=value" settings, such as channel=20.
    static SimHarness::Radio Radio(const QString &name, const QString &model, const QString &mac, int baud = 115200,
                                   const QString &role = "client", QStringList extra = {})
    {
        SimHarness::Radio r;
        r.name = name;
        r.model = model;
        r.mac = mac;
        r.baud = baud;
        r.role = role;
        r.extra = extra;
        return r;
    }

    SimHarness sim;
    ToolRunner tool;
};

// Checks the new rate in three places: the bytes in the radio, the tool's own report, and a second
// run that has to find the radio again.
TEST_F(PortwiseToolTest, SetBaudWritesNewCodeAndFindsRadioAgainAtNewRate)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA)}));
    const ToolRunner::Result r = tool.Run({"set", "--port", Port("radio1"), "--baud", "57600", "--json"});
    ASSERT_TRUE(r.finished) << Describe(r).toStdString();
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();

    const QByteArray image = sim.Image("radio1");
    // Fatal, because the checks below index into the image.
    ASSERT_EQ(image.size(), 256);
    // The two-byte code for 57600 baud, followed by the timing byte that goes with that rate.
    EXPECT_EQ(image.mid(0x42, 2), QByteArray::fromHex("fc00"));
    EXPECT_EQ(static_cast<unsigned char>(image[0x58]), 0x02);

    const QJsonObject o = r.Json().object();
    EXPECT_EQ(o["baud_rate"].toString(), "57600");
    EXPECT_TRUE(o["refound"].toBool());
    // The blank after the number makes the rate exact: a line that starts with 576000 would not
    // pass.
    EXPECT_TRUE(o["line"].toString().startsWith("57600 ")) << o["line"].toString().toStdString();

    // A fresh search meets the radio at its new rate.
    const ToolRunner::Result scan = tool.Run({"scan", "--port", Port("radio1"), "--json"});
    ASSERT_EQ(scan.exitCode, 0) << Describe(scan).toStdString();
    EXPECT_EQ(scan.Json().array().at(0).toObject()["baud"].toInt(), 57600);
}

// The README's example on its bench radio (a TQ6620 at 9600 baud), with the simulator's
// normal timing and start-up: found again at the new rate, and the output says where.
TEST_F(PortwiseToolTest, ReadmeSetExampleFindsTheRadioAgainAt57600)
{
    ASSERT_TRUE(StartSim({Radio("bench2", "TQ6620", macA, 9600)}));
    const ToolRunner::Result r =
        tool.Run({"set", "--port", Port("bench2"), "--baud", "57600", "--system-id", "42", "--channel", "33"});
    // Without --json the run prints text for a reader, so the checks below look for phrases in it.
    ASSERT_TRUE(r.finished) << Describe(r).toStdString();
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    EXPECT_TRUE(r.out.contains(": written and verified:")) << Describe(r).toStdString();
    EXPECT_TRUE(r.out.contains(": found again at 57600 baud, no parity (57600 8N1)")) << Describe(r).toStdString();
    const QByteArray image = sim.Image("bench2");
    EXPECT_EQ(image.mid(0x42, 2), QByteArray::fromHex("fc00"));
    // System id and channel are stored as plain byte values, and all three settings must arrive
    // from the one command.
    EXPECT_EQ(static_cast<unsigned char>(image[0x76]), 42);
    EXPECT_EQ(static_cast<unsigned char>(image[0x40]), 33);
}

// `set --baud` on every model, running with parity and without: only the rate changes,
// and the radio is found again at the new rate with its parity as it was.
struct KeepParityRow
{
    // The model is also used in the test's name, so it must hold only characters gtest accepts
    // there.
    const char *model;
    bool parity;
};

// Adds the parameter to the existing fixture through WithParamInterface. TestWithParam would bring
// in ::testing::Test a second time and make the base ambiguous.
class PortwiseToolKeepsParity : public PortwiseToolTest, public ::testing::WithParamInterface<KeepParityRow>
{};

TEST_P(PortwiseToolKeepsParity, SetBaudChangesOnlyTheRate)
{
    const KeepParityRow row = GetParam();
    // The system id and channel are set explicitly, so a write that loses them shows up as a
    // changed byte.
    SimHarness::Radio radio = Radio("radio1", row.model, macA, 115200, "client", {"sysid=7", "channel=20"});
    radio.parity = row.parity;
    ASSERT_TRUE(StartSim({radio}));
    const QByteArray before = sim.Image("radio1");
    const ToolRunner::Result r = tool.Run({"set", "--port", Port("radio1"), "--baud", "57600", "--json"});
    ASSERT_TRUE(r.finished) << Describe(r).toStdString();
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    const QJsonObject o = r.Json().object();
    EXPECT_EQ(o["parity"].toBool(), row.parity) << Describe(r).toStdString();
    // 8N1 is eight data bits, no parity and one stop bit; 8M1 has mark parity in its place.
    EXPECT_EQ(o["line"].toString(), row.parity ? "57600 8M1" : "57600 8N1") << Describe(r).toStdString();
    EXPECT_TRUE(o["refound"].toBool());

    // Only the rate code and the timing byte that goes with it may differ from before.
    const QByteArray after = sim.Image("radio1");
    // Fatal, as the loop reads 256 bytes of both images.
    ASSERT_EQ(after.size(), 256);
    int differing = 0;
    for (int i = 0; i < 256; ++i) {
        if (before[i] != after[i]) {
            ++differing;
            // 0x42 and 0x43 hold the rate code, 0x58 the timing byte. Streaming the offset in hex
            // makes a failure name the byte directly.
            EXPECT_TRUE(i == 0x42 || i == 0x43 || i == 0x58) << "byte 0x" << std::hex << i << " changed";
        }
    }
    // At least one and not exactly three, because a byte of the old code may equal that of the new
    // one. Zero would mean that nothing was written.
    EXPECT_GE(differing, 1);
    // The simulator's own list gives the line settings the radio now runs with, independent of
    // what the tool reports.
    EXPECT_TRUE(sim.Control("list").contains(row.parity ? "57600,mark" : "57600,none"))
        << sim.Control("list").toStdString();
}

// Four models, each without and with parity, make eight tests.
INSTANTIATE_TEST_SUITE_P(Models, PortwiseToolKeepsParity,
                         ::testing::Values(KeepParityRow{"TQ6620", false}, KeepParityRow{"TQ6620", true},
                                           KeepParityRow{"TQ6680", false}, KeepParityRow{"TQ6680", true},
                                           KeepParityRow{"HJ5530", false}, KeepParityRow{"HJ5530", true},
                                           KeepParityRow{"WN318", false}, KeepParityRow{"WN318", true}),
                         [](const ::testing::TestParamInfo<KeepParityRow> &info) {
                             // A model occurs twice, so the parity is needed to keep the names
                             // apart: TQ6620_no_parity and TQ6620_parity.
                             return std::string(info.param.model) + (info.param.parity ? "_parity" : "_no_parity");
                         });

TEST_F(PortwiseToolTest, SetChannelAndParityOnlyChangesWhatIsNamed)
{
    // Role, channel and system id are given values that a write of the two named settings has to
    // leave alone, apart from the channel.
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA, 115200, "server", {"channel=20", "sysid=7"})}));
    const QByteArray before = sim.Image("radio1");
    const ToolRunner::Result r =
        tool.Run({"set", "--port", Port("radio1"), "--channel", "33", "--parity", "on", "--json"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();

    const QByteArray after = sim.Image("radio1");
    EXPECT_EQ(static_cast<unsigned char>(after[0x40]), 33);
    EXPECT_EQ(static_cast<unsigned char>(after[0x6F]), 0xE3);
    // Everything else as it was: system id, role, MAC, baud code.
    QByteArray expected = before;
    // Puts the two bytes already checked above into the old image, so the comparison of whole
    // images fails on a change anywhere else. Without those checks the copy would accept whatever
    // value was written.
    expected[0x40] = after[0x40];
    expected[0x6F] = after[0x6F];
    // Compared as hex text, so a failure prints readable digits.
    EXPECT_EQ(after.toHex(), expected.toHex());
    // The parity change needed a reset; the radio answers with mark parity now.
    EXPECT_TRUE(r.Json().object()["refound"].toBool());
    EXPECT_TRUE(r.Json().object()["line"].toString().contains("M")) << Describe(r).toStdString();
}

// The option names macB while the radio has macA, so the search succeeds and the refusal must come
// before the write.
TEST_F(PortwiseToolTest, RadioOtherThanExpectedIsRefusedWithNothingWritten)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA)}));
    const QByteArray before = sim.Image("radio1");
    const ToolRunner::Result r = tool.Run({"set", "--port", Port("radio1"), "--mac", macB, "--channel", "30"});
    ASSERT_TRUE(r.finished);
    // The wrong radio has a status of its own, so a script can tell it from a failed run or a bad
    // option.
    EXPECT_EQ(r.exitCode, 3) << Describe(r).toStdString();
    // The error must name the radio that was met, not the one that was expected.
    EXPECT_TRUE(r.err.contains(macA)) << Describe(r).toStdString();
    EXPECT_EQ(sim.Image("radio1").toHex(), before.toHex());
}

// Uses the question of --confirm as a pause between search and write. No --mac is given, so the
// tool has to compare against the address its own search found.
TEST_F(PortwiseToolTest, RadioSwappedBetweenSearchAndWriteIsRefusedByTheMacCheck)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA, 115200, "client", {"channel=20"})}));
    QProcess process;
    // The tool has found the radio and waits for the answer; another radio takes its place.
    QByteArray err =
        tool.StartUntilQuestion(process, {"set", "--port", Port("radio1"), "--channel", "30", "--confirm"});
    // Fatal, because the swap below proves something only if the tool is already waiting for its
    // answer.
    ASSERT_TRUE(err.contains("[y/N]")) << err.toStdString();
    // The plan's own change list, as apply and the wizard show it.
    EXPECT_TRUE(err.contains("  channel: 20 → 30\n")) << err.toStdString();
    // The same simulated radio stays on the port and only its address changes, which to the tool
    // looks like another radio.
    ASSERT_TRUE(sim.Control("set radio1 mac=0a1b2c3d4e99").startsWith("ok"));
    // Taken after the swap: the image contains the address, so an earlier copy would differ even
    // with nothing written.
    const QByteArray before = sim.Image("radio1");
    // The answer is yes, so what stops the write is the check of the address and not the user.
    process.write("y\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(120000)) << "portwise did not finish";
    // Adds the rest to what was read up to the question, so the checks below see the whole error
    // output.
    err += process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 3) << err.toStdString();
    EXPECT_TRUE(err.contains("0a1b2c3d4e99")) << err.toStdString();
    EXPECT_EQ(sim.Image("radio1").toHex(), before.toHex());
}

// A write cut off halfway would leave a radio with mixed settings, so a request to stop must wait
// for its end. The test stops the program during the write and expects the new system id in the
// radio and a normal success.
TEST(PortwiseToolInterruptTest, InterruptDuringWriteFinishesTheWriteFirst)
{
    // Real wire times at 2400 baud make the write last about a second.
    SimHarness sim;
    SimHarness::Radio radio;
    radio.name = "slow";
    // With a start and a stop bit a byte takes ten bits: 240 bytes a second, so 256 bytes need a
    // little over one second.
    radio.baud = 2400;
    radio.mac = macA;
    QString error;
    ASSERT_TRUE(sim.Start({radio}, {}, &error)) << "mirelsim did not start: " << error.toStdString();
    ToolRunner tool(1000);
    QProcess process;
    process.setProcessEnvironment(tool.Environment());
    process.start(ToolRunner::Program(), {"set", "--port", sim.PortPath("slow"), "--system-id", "9"});
    ASSERT_TRUE(process.waitForStarted(10000));
    process.closeWriteChannel();
    // Waits for the message that announces the write; a signal sent earlier would only interrupt
    // the search.
    QByteArray err = ToolRunner::ReadErrorUntil(process, "writing the configuration", 90000);
    ASSERT_TRUE(err.contains("writing the configuration")) << err.toStdString();
    // On Unix this sends SIGTERM, which a program can handle, unlike the signal of kill().
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(120000)) << "portwise did not finish";
    err += process.readAllStandardError();
    // A process ended by the signal itself would count as a crash, so this shows that the program
    // caught it.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // The interrupted run still reports success, because the write it was asked for was completed.
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("finishing the write first")) << err.toStdString();
    EXPECT_EQ(static_cast<unsigned char>(sim.Image("slow")[0x76]), 9);
}

TEST_F(PortwiseToolTest, UnconfirmedWriteWritesNothing)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA, 115200, "client", {"channel=20"})}));
    const QByteArray before = sim.Image("radio1");
    // No answer on standard input counts as no.
    const ToolRunner::Result r = tool.Run({"set", "--port", Port("radio1"), "--channel", "30", "--confirm"});
    ASSERT_TRUE(r.finished);
    // A missing answer ends the run with status 1 and not 2, as the command line itself was
    // correct.
    EXPECT_EQ(r.exitCode, 1) << Describe(r).toStdString();
    EXPECT_EQ(sim.Image("radio1").toHex(), before.toHex());
}

TEST_F(PortwiseToolTest, BackupThenRestoreCopiesSettingsButNotIdentity)
{
    // The two radios differ in role, channel, system id and rate, so each setting that restore
    // copies can be seen to change.
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA, 115200, "server", {"channel=20", "sysid=7"}),
                          Radio("radio2", "TQ6620", macB, 9600, "client", {"channel=30", "sysid=9"})}));
    const QString profile = tool.Path("radio1.prf");
    const ToolRunner::Result backup = tool.Run({"backup", "--port", Port("radio1"), "--out", profile});
    ASSERT_EQ(backup.exitCode, 0) << Describe(backup).toStdString();
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The profile must match text built from the simulator's image, character for character,
    // including the printable column.
    EXPECT_EQ(file.readAll(), DumpTextWithAscii(sim.Image("radio1")));
    file.close();

    // An existing profile is not overwritten without --force.
    const ToolRunner::Result again = tool.Run({"backup", "--port", Port("radio1"), "--out", profile});
    EXPECT_EQ(again.exitCode, 2) << Describe(again).toStdString();
    // Into a folder, the profile is named after the MAC address.
    const ToolRunner::Result named = tool.Run({"backup", "--port", Port("radio1"), "--out", tool.Path("")});
    // The empty name makes the path the runner's folder itself, so the tool has to choose the file
    // name.
    EXPECT_EQ(named.exitCode, 0) << Describe(named).toStdString();
    EXPECT_TRUE(QFile::exists(tool.Path("0A1B2C3D4E01.prf"))) << Describe(named).toStdString();

    // Kept for the identity check below, which needs radio2's bytes from before the restore.
    const QByteArray before = sim.Image("radio2");
    const ToolRunner::Result restore = tool.Run({"restore", "--port", Port("radio2"), "--profile", profile});
    ASSERT_EQ(restore.exitCode, 0) << Describe(restore).toStdString();

    const QByteArray source = sim.Image("radio1");
    const QByteArray target = sim.Image("radio2");
    EXPECT_EQ(static_cast<unsigned char>(target[0x40]), 20);
    EXPECT_EQ(static_cast<unsigned char>(target[0x76]), 7);
    EXPECT_EQ(static_cast<unsigned char>(target[0x41]), 0x01) << "server profile makes the radio a server";
    // The rate code comes from the source radio, replacing the one for 9600 baud.
    EXPECT_EQ(target.mid(0x42, 2).toHex(), source.mid(0x42, 2).toHex());
    // The address takes six bytes from 0x80, and six bytes as hex are the twelve digits of macB.
    EXPECT_EQ(target.mid(0x80, 6).toHex(), QByteArray(macB)) << "the radio keeps its MAC address";
    // Fifteen bytes from 0x90, up to and including 0x9E.
    EXPECT_EQ(target.mid(0x90, 15), before.mid(0x90, 15)) << "the radio keeps its identity";

    // The restored radio now answers at the profile's rate.
    const ToolRunner::Result show = tool.Run({"show", "--port", Port("radio2"), "--json"});
    ASSERT_EQ(show.exitCode, 0) << Describe(show).toStdString();
    // show gives the rate as a string, whereas scan gives it as a number under "baud".
    EXPECT_EQ(show.Json().object()["baud_rate"].toString(), "115200");
    EXPECT_EQ(show.Json().object()["mac"].toString(), macB);
}

// The profile is intact and comes from a real backup; it is refused only because its radio is of
// the peer kind. The status is therefore 2, as for other unsuitable input.
TEST_F(PortwiseToolTest, PeerProfileIsNotRestoredOntoClientServerRadio)
{
    ASSERT_TRUE(StartSim({Radio("peer", "TQ6680", macA), Radio("client", "TQ6620", macB)}));
    const QString profile = tool.Path("peer.prf");
    ASSERT_EQ(tool.Run({"backup", "--port", Port("peer"), "--out", profile}).exitCode, 0);
    const QByteArray before = sim.Image("client");
    const ToolRunner::Result r = tool.Run({"restore", "--port", Port("client"), "--profile", profile});
    EXPECT_EQ(r.exitCode, 2) << Describe(r).toStdString();
    EXPECT_EQ(sim.Image("client").toHex(), before.toHex());
}

TEST_F(PortwiseToolTest, LoopbackPassesWithCleanEchoAndStopsEarlyWhenLossy)
{
    ASSERT_TRUE(
        StartSim({Radio("clean", "TQ6620", macA), Radio("lossy", "TQ6620", macB, 115200, "client", {"loss=50"})}));

    const ToolRunner::Result pass = tool.Run({"loopback", "--port", Port("clean"), "--runs", "20", "--json"});
    ASSERT_EQ(pass.exitCode, 0) << Describe(pass).toStdString();
    const QJsonObject p = pass.Json().object();
    EXPECT_EQ(p["result"].toString(), "PASS");
    // A pass has to come from all 20 runs asked for, with no early end.
    EXPECT_EQ(p["successes"].toInt(), 20);
    EXPECT_EQ(p["failures"].toInt(), 0);

    const ToolRunner::Result fail = tool.Run({"loopback", "--port", Port("lossy")});
    ASSERT_TRUE(fail.finished);
    // A failed test is status 1, the same as other runs that did not succeed, so scripts need not
    // read the text.
    EXPECT_EQ(fail.exitCode, 1) << Describe(fail).toStdString();
    EXPECT_TRUE(fail.out.contains("FAIL")) << Describe(fail).toStdString();
    // 95 % of 50 runs: the third failure (6 %) ends the test long before the 50th run.
    EXPECT_TRUE(fail.out.contains("failures: 3\n")) << Describe(fail).toStdString();
    // The number of runs made is taken from the text, since the exact count depends on which
    // echoes were lost.
    const QRegularExpressionMatch runs = QRegularExpression("runs: (\\d+) of 50").match(QString::fromUtf8(fail.out));
    ASSERT_TRUE(runs.hasMatch()) << Describe(fail).toStdString();
    EXPECT_LT(runs.captured(1).toInt(), 50);
}

TEST_F(PortwiseToolTest, UnplugDuringWriteEndsWithErrorNotHang)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA)}));
    // Search (19 bytes) and MAC check (15 bytes) pass; the link dies inside the first half.
    ASSERT_TRUE(sim.Control("unplug-after radio1 100").startsWith("ok"));
    // Search and check use 34 of the 100 bytes, so the link drops 66 bytes later, inside the 128
    // bytes that are half an image. The longer bound lets the tool's own time limits act first.
    const ToolRunner::Result r = tool.Run({"set", "--port", Port("radio1"), "--channel", "40"}, 120000);
    ASSERT_TRUE(r.finished) << "portwise hung after the radio was unplugged";
    EXPECT_EQ(r.exitCode, 1) << Describe(r).toStdString();
    EXPECT_FALSE(r.err.isEmpty());
}

// Runs a table of bad command lines and files against two radios. Each row must end with the usage
// status, an error that names the cause and nothing on standard output; the images are compared
// once after all rows.
TEST_F(PortwiseToolTest, BadInputIsRefusedWithUsageStatusAndNothingWritten)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA), Radio("peer", "TQ6680", macB)}));
    const QString port = Port("radio1");
    ASSERT_TRUE(WriteFile(tool.Path("malformed.prf"), "00 11 22 zz\nnot a dump\n"));
    QByteArray shortDump = DumpTextWithAscii(sim.Image("radio1"));
    // The full text is 16 rows of 69 characters, 1104 in all. Half of it, 552, ends exactly after
    // row 8, so the rows are well formed but there are too few.
    shortDump.truncate(shortDump.size() / 2);
    ASSERT_TRUE(WriteFile(tool.Path("short.prf"), shortDump));
    QByteArray unknown = sim.Image("radio1");
    // Six characters replace six bytes, so the image stays 256 bytes long and only the model in
    // its identity is unknown.
    unknown.replace(0x90, 6, "1234XY");
    ASSERT_TRUE(WriteFile(tool.Path("unknown.prf"), DumpTextWithAscii(unknown)));
    // A dangling link where the back-up is to go: following it would put the image elsewhere.
    QTemporaryDir elsewhere;
    // stolen.prf is never created, so the link points to nothing, and a plain test for an existing
    // file would not see it.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("stolen.prf"), tool.Path("planted.prf")));

    const QByteArray radioBefore = sim.Image("radio1");
    const QByteArray peerBefore = sim.Image("peer");
    struct Row
    {
        const char *what;
        QStringList args;
        // Text that the last line of the error output must contain, usually the offending value or
        // option.
        const char *mentions;
    };
    const QList<Row> rows = {
        {"no command", {}, "command"},
        {"unknown command", {"frobnicate"}, "frobnicate"},
        {"unknown option", {"set", "--port", port, "--channel", "20", "--colour", "red"}, "colour"},
        {"channel beyond a byte", {"set", "--port", port, "--channel", "300"}, "300"},
        {"unknown baud rate", {"set", "--port", port, "--baud", "12345"}, "12345"},
        {"parity not on/off", {"set", "--port", port, "--parity", "maybe"}, "maybe"},
        {"short destination", {"set", "--port", port, "--destination", "12345"}, "12345"},
        {"role unknown", {"set", "--port", port, "--role", "master"}, "master"},
        {"nothing to set", {"set", "--port", port}, "at least one"},
        {"set without port", {"set", "--channel", "20"}, "--port"},
        {"two ports for one radio", {"show", "--port", port, "--port", Port("peer")}, "--port"},
        {"runs zero", {"loopback", "--port", port, "--runs", "0"}, "--runs"},
        {"criteria above 100", {"loopback", "--port", port, "--criteria", "101"}, "--criteria"},
        {"missing profile", {"restore", "--port", port, "--profile", tool.Path("missing.prf")}, "missing.prf"},
        {"malformed profile", {"restore", "--port", port, "--profile", tool.Path("malformed.prf")}, "malformed"},
        {"truncated profile", {"restore", "--port", port, "--profile", tool.Path("short.prf")}, "short.prf"},
        {"unknown model profile", {"restore", "--port", port, "--profile", tool.Path("unknown.prf")}, "unknown.prf"},
        {"backup into missing folder", {"backup", "--port", port, "--out", tool.Path("no/such/dir/x.prf")}, "folder"},
        {"backup to a dangling link", {"backup", "--port", port, "--out", tool.Path("planted.prf")}, "is a link"},
        {"baud no search walks", {"set", "--port", port, "--baud", "230400"}, "230400"},
        {"baud between the searched rates", {"set", "--port", port, "--baud", "28800"}, "28800"},
        // Checked against the radio after the search.
        {"channel outside the radio's channels", {"set", "--port", port, "--channel", "5"}, "16-47"},
        {"role on a peer radio", {"set", "--port", Port("peer"), "--role", "server"}, "peer"},
        {"dump of a malformed file", {"dump", tool.Path("malformed.prf")}, "malformed"},
        {"plan without check", {"plan", tool.Path("plan.yaml")}, "plan check PLAN"},
        {"provision without a plan", {"provision", "--once", "--port", port}, "network plan"},
        {"once for another command", {"scan", "--once"}, "once"},
        {"provision of a missing plan",
         {"provision", tool.Path("missing.yaml"), "--once", "--port", port},
         "nothing written"},
        {"provision of a malformed plan",
         {"provision", tool.Path("malformed.prf"), "--once", "--port", port},
         "nothing written"},
    };
    for (const Row &row : rows) {
        const ToolRunner::Result r = tool.Run(row.args);
        // Fatal, so a hanging command ends the table at once; the other checks let the remaining
        // rows run and carry the row's description.
        ASSERT_TRUE(r.finished) << row.what;
        EXPECT_EQ(r.exitCode, 2) << row.what << "\n" << Describe(r).toStdString();
        // Trimming removes the final newline, without which the last piece would be empty. Earlier
        // lines may be progress, so the cause has to stand in the last one.
        const QList<QByteArray> lines = r.err.trimmed().split('\n');
        EXPECT_TRUE(lines.last().contains(row.mentions)) << row.what << "\n" << Describe(r).toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << row.what;
    }
    // Compared after the loop, so a write by any of the rows is noticed, though not which row made
    // it.
    EXPECT_EQ(sim.Image("radio1").toHex(), radioBefore.toHex());
    EXPECT_EQ(sim.Image("peer").toHex(), peerBefore.toHex());
    // Nothing may have been created through the dangling link.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(PortwiseToolTest, DumpShowsTheParametersOfAProfile)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "WN318", macA, 38400, "server", {"channel=12", "sysid=200", "parity=on"})}));
    const QString path = tool.Path("wn318.prf");
    // Written by the test itself and not by backup, so a fault in backup cannot affect this one.
    ASSERT_TRUE(WriteFile(path, DumpTextWithAscii(sim.Image("radio1"))));
    // With the simulator stopped, the dump has to come from the file alone.
    sim.Stop();

    const ToolRunner::Result json = tool.Run({"dump", path, "--json"});
    ASSERT_EQ(json.exitCode, 0) << Describe(json).toStdString();
    const QJsonObject o = json.Json().object();
    EXPECT_EQ(o["family"].toString(), "WN318");
    EXPECT_EQ(o["mac"].toString(), macA);
    // The rate is a string here, while the channel and system id below are numbers.
    EXPECT_EQ(o["baud_rate"].toString(), "38400");
    EXPECT_EQ(o["channel"].toInt(), 12);
    EXPECT_EQ(o["system_id"].toInt(), 200);
    EXPECT_TRUE(o["parity"].toBool());
    EXPECT_EQ(o["role"].toString(), "server");

    const ToolRunner::Result text = tool.Run({"dump", path});
    ASSERT_EQ(text.exitCode, 0) << Describe(text).toStdString();
    EXPECT_TRUE(text.out.contains("WN318")) << Describe(text).toStdString();
    // Accepts whatever number of blanks lines up the values, so a wider label does not break the
    // test.
    EXPECT_TRUE(QString::fromUtf8(text.out).contains(QRegularExpression("Baud rate:\\s+38400")));
}

TEST_F(PortwiseToolTest, ScanJsonListsEveryRadioWithItsLineSettings)
{
    // The two radios differ in model, rate, parity and role, so results mixed up between the ports
    // would show.
    ASSERT_TRUE(
        StartSim({Radio("plain", "TQ6620", macA), Radio("marked", "HJ5530", macB, 9600, "server", {"parity=on"})}));
    const ToolRunner::Result ports = tool.Run({"ports", "--port", Port("plain")});
    ASSERT_EQ(ports.exitCode, 0);
    EXPECT_EQ(ports.out.trimmed(), Port("plain").toUtf8());

    const ToolRunner::Result r = tool.Run({"scan", "--port", Port("plain"), "--port", Port("marked"), "--json"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    const QJsonDocument doc = r.Json();
    ASSERT_TRUE(doc.isArray()) << Describe(r).toStdString();
    const QJsonArray radios = doc.array();
    // Fatal, because the entries are taken by position below, in the order in which the ports were
    // given.
    ASSERT_EQ(radios.size(), 2);
    const QStringList keys = {"port", "family", "identity", "mac", "baud", "parity", "firmware", "role"};
    for (const QJsonValue &v : radios) {
        const QJsonObject o = v.toObject();
        for (const QString &key : keys)
            EXPECT_TRUE(o.contains(key)) << key.toStdString();
        EXPECT_TRUE(o["mac"].toString().contains(QRegularExpression("^[0-9a-f]{12}$")));
        // The types are checked on their own, because toInt() of a string gives 0 and toBool() of
        // one gives false. JSON has a single number type, which Qt calls double.
        EXPECT_TRUE(o["baud"].isDouble());
        EXPECT_TRUE(o["parity"].isBool());
    }
    const QJsonObject plain = radios.at(0).toObject();
    EXPECT_EQ(plain["port"].toString(), Port("plain"));
    EXPECT_EQ(plain["family"].toString(), "TQ6620");
    EXPECT_EQ(plain["mac"].toString(), macA);
    EXPECT_EQ(plain["baud"].toInt(), 115200);
    EXPECT_FALSE(plain["parity"].toBool());
    EXPECT_EQ(plain["role"].toString(), "client");
    const QJsonObject marked = radios.at(1).toObject();
    EXPECT_EQ(marked["family"].toString(), "HJ5530");
    EXPECT_EQ(marked["baud"].toInt(), 9600);
    EXPECT_TRUE(marked["parity"].toBool());
    EXPECT_EQ(marked["role"].toString(), "server");
}

// No simulator runs and the path names nothing. The command line is valid, so this is a search
// without a result, status 1, and not the usage status 2.
TEST_F(PortwiseToolTest, MissingPortEndsAsRadioNotFound)
{
    const ToolRunner::Result r = tool.Run({"show", "--port", tool.Path("nothing-here")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1) << Describe(r).toStdString();
}

} // namespace
