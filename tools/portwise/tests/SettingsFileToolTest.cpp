// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of settings files: portwise export, apply and diff against radios
// simulated by mirelsim, whose write log shows which bytes each write sent.
#include "SimHarness.h"
#include "ToolRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Exports, edits, applies and compares settings files, and checks each result against the
// simulated radio itself. The tool's words are only half of a test: the image shows what the radio
// holds, and the simulator's write log shows whether bytes were sent and where. A usual run starts
// the radios, keeps a copy of the image, runs the tool and then compares image, log and snapshot
// folder. Refused files, dry runs and files that change nothing must leave the log empty.
// Simulator and tool belong to the fixture, so each test begins with an empty log and no
// snapshots.
const char *macA = "0a1b2c3d4e01";
// A second MAC is needed where two radios are on the same simulator, and for telling whether a
// radio kept its own MAC.
const char *macB = "0a1b2c3d4e02";

// The role follows the model: a name containing "6680" gets "peer", others get "client". A
// "role=server" among the extra words takes precedence, as the test that changes a server into a
// client relies on.
SimHarness::Radio Radio(const QString &name, const QString &model, const QString &mac, QStringList extra = {},
                        int baud = 115200)
{
    SimHarness::Radio r;
    r.name = name;
    r.model = model;
    r.mac = mac;
    r.baud = baud;
    r.role = model.contains("6680") ? "peer" : "client";
    r.extra = extra;
    return r;
}

// Bytes of two images that differ, as "0xAA".
QStringList Differing(const QByteArray &a, const QByteArray &b)
{
    QStringList at;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            at << QStringLiteral("0x%1").arg(i, 2, 16, QLatin1Char('0'));
    }
    return at;
}

class SettingsFileToolTest : public ::testing::Test
{
protected:
    // An ASSERT cannot be used in a function that returns a value. The failure is recorded here
    // with its reason, and callers wrap the call in ASSERT_TRUE to stop the test.
    bool StartSim(const QList<SimHarness::Radio> &radios)
    {
        QString error;
        const bool ok = sim.Start(radios, {}, &error);
        EXPECT_TRUE(ok) << "mirelsim did not start: " << error.toStdString();
        return ok;
    }
    // Valid only after StartSim has succeeded, since the simulator provides the paths.
    QString Port(const QString &name) const { return sim.PortPath(name); }
    // Snapshots taken before writes, in the tool's data folder.
    QStringList Snapshots() const { return QDir(tool.Path("data/Backups")).entryList(QDir::Files); }

    SimHarness sim;
    ToolRunner tool;
};

// Joins the shared fixture with a model name as parameter, so the round trip runs once for each
// model listed below.
class RoundTripTest : public SettingsFileToolTest, public ::testing::WithParamInterface<const char *>
{};

// An export must be an exact description of the radio. If a value were lost or changed on the way
// to the file and back, apply would find a difference and the write log would not be empty.
TEST_P(RoundTripTest, ARadiosOwnExportAppliedToItChangesNothingAndWritesNothing)
{
    ASSERT_TRUE(StartSim({Radio("radio1", GetParam(), macA, {"channel=20", "sysid=7"}, 57600)}));
    const QString file = tool.Path("radio1.yaml");
    const ToolRunner::Result exported = tool.Run({"export", "--port", Port("radio1"), "--out", file});
    ASSERT_EQ(exported.exitCode, 0) << Describe(exported).toStdString();
    const QByteArray text = ReadFile(file);
    // The line breaks on both sides pin the whole line and its indentation, so a longer value or a
    // setting at the wrong level does not match.
    EXPECT_TRUE(text.contains("\nmac: 0A:1B:2C:3D:4E:01\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n  baud_rate: 57600\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n  system_id: 7\n")) << text.toStdString();

    const QByteArray before = sim.Image("radio1");
    const ToolRunner::Result applied = tool.Run({"apply", file, "--port", Port("radio1")});
    ASSERT_EQ(applied.exitCode, 0) << Describe(applied).toStdString();
    EXPECT_TRUE(applied.out.contains("nothing to change")) << Describe(applied).toStdString();
    // An unchanged image alone would not prove this, because writing the same bytes again leaves
    // the image equal. The log shows that nothing was sent.
    EXPECT_EQ(sim.Writes("radio1"), QStringList());
    EXPECT_EQ(Snapshots(), QStringList()) << "a snapshot is only taken before a write";
    EXPECT_EQ(sim.Image("radio1").toHex(), before.toHex());

    // Standard output carries the same file.
    const ToolRunner::Result printed = tool.Run({"export", "--port", Port("radio1")});
    ASSERT_EQ(printed.exitCode, 0) << Describe(printed).toStdString();
    // Both texts are compared from their first line break on, so the first line is left out and
    // everything after it must be equal.
    EXPECT_EQ(printed.out.mid(printed.out.indexOf('\n')), text.mid(text.indexOf('\n')));
}

INSTANTIATE_TEST_SUITE_P(AllModels, RoundTripTest, ::testing::Values("TQ6620", "TQ6680", "HJ5530", "WN318"));

// A file that carries radio a's MAC is offered to radio b. Without the option the tool must stop
// before writing; with it the settings go over but the MAC does not.
TEST_F(SettingsFileToolTest, AnotherRadiosFileGivesItsSettingsOnlyWithToAnyRadioAndTheRadioKeepsItsMac)
{
    ASSERT_TRUE(StartSim({Radio("a", "TQ6620", macA, {"channel=20", "sysid=7"}),
                          Radio("b", "TQ6620", macB, {"channel=30", "sysid=9", "role=server"}, 57600)}));
    const QString file = tool.Path("a.yaml");
    // The key is exported as well, so that applying the file can make b equal to a in every
    // setting. A redacted key would leave b with its own.
    ASSERT_EQ(tool.Run({"export", "--port", Port("a"), "--out", file, "--with-secrets"}).exitCode, 0);
    const QByteArray bBefore = sim.Image("b");

    const ToolRunner::Result refused = tool.Run({"apply", file, "--port", Port("b")});
    // This refusal has its own status, 3, apart from the 2 used for bad files and the 1 used for
    // pending changes.
    EXPECT_EQ(refused.exitCode, 3) << Describe(refused).toStdString();
    EXPECT_TRUE(refused.err.contains("--to-any-radio")) << Describe(refused).toStdString();
    EXPECT_EQ(sim.Image("b").toHex(), bBefore.toHex());
    EXPECT_EQ(sim.Writes("b"), QStringList());

    const ToolRunner::Result applied = tool.Run({"apply", file, "--port", Port("b"), "--to-any-radio"});
    ASSERT_EQ(applied.exitCode, 0) << Describe(applied).toStdString();
    for (const char *change :
         {"role: server → client", "baud_rate: 57600 → 115200", "system_id: 9 → 7", "channel: 30 → 20"})
        EXPECT_TRUE(applied.out.contains(change)) << change << "\n" << Describe(applied).toStdString();
    // The file also changes the rate from 57600 to 115200, so the tool has to look for the radio
    // at the new rate before it can report success.
    EXPECT_TRUE(applied.out.contains("found again at 115200")) << Describe(applied).toStdString();

    const QByteArray bAfter = sim.Image("b");
    // The MAC is the six bytes from 0x80, or twelve hex digits, and must still be b's own.
    EXPECT_EQ(bAfter.mid(0x80, 6).toHex(), QByteArray(macB));
    const ToolRunner::Result diff = tool.Run({"diff", "--port", Port("a"), "--port", Port("b")});
    // The two MACs differ, yet the result is "no differences" with status 0: diff compares
    // settings, not the identity of the radios.
    EXPECT_EQ(diff.exitCode, 0) << Describe(diff).toStdString();
    EXPECT_TRUE(diff.out.contains("no differences")) << Describe(diff).toStdString();
}

// Goes through the same file four times: dry run, refused at the question, applied, and dry run
// again. The first two must leave the radio as it was, or the single write expected from the third
// would not match.
TEST_F(SettingsFileToolTest, AChannelOnlyFileWritesOnlyTheChannelByteAndDryRunWritesNothing)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA, {"channel=20"})}));
    const QString file = tool.Path("channel.yaml");
    // The file names neither a model nor a MAC, so it fits any radio and needs no --to-any-radio.
    ASSERT_TRUE(WriteFile(file, "# only the channel\nsettings:\n  channel: 33\n"));
    const QByteArray before = sim.Image("radio1");

    const ToolRunner::Result dry = tool.Run({"apply", file, "--port", Port("radio1"), "--dry-run"});
    // For a dry run, status 1 means that changes are pending and 0 that there are none. A script
    // can tell the two apart without reading the text.
    EXPECT_EQ(dry.exitCode, 1) << Describe(dry).toStdString();
    EXPECT_EQ(dry.out, QByteArray("channel: 20 → 33\n")) << Describe(dry).toStdString();
    EXPECT_EQ(sim.Writes("radio1"), QStringList());
    EXPECT_EQ(Snapshots(), QStringList());

    // Asked first, a "no" writes nothing either.
    QProcess asked;
    QByteArray question = tool.StartUntilQuestion(asked, {"apply", file, "--port", Port("radio1"), "--confirm"});
    ASSERT_TRUE(question.contains("[y/N]")) << question.toStdString();
    asked.write("n\n");
    // Closing the input after the answer means that a further question would meet the end of input
    // and could not wait for more.
    asked.closeWriteChannel();
    ASSERT_TRUE(asked.waitForFinished(120000)) << "portwise did not finish";
    EXPECT_EQ(asked.exitCode(), 1);
    EXPECT_TRUE(asked.readAllStandardOutput().contains("channel: 20 → 33"));
    EXPECT_EQ(sim.Writes("radio1"), QStringList());

    const ToolRunner::Result applied = tool.Run({"apply", file, "--port", Port("radio1")});
    ASSERT_EQ(applied.exitCode, 0) << Describe(applied).toStdString();
    // A log entry is offset and length in hex, so "40:01" is one byte at 0x40. The log shows what
    // was sent and the image comparison shows what changed; both must name that byte alone.
    EXPECT_EQ(sim.Writes("radio1"), QStringList({"40:01"}));
    EXPECT_EQ(Differing(before, sim.Image("radio1")), QStringList({"0x40"}));
    EXPECT_EQ(Snapshots().size(), 1);

    // Now nothing would change: a dry run says so with exit 0.
    const ToolRunner::Result again = tool.Run({"apply", file, "--port", Port("radio1"), "--dry-run"});
    EXPECT_EQ(again.exitCode, 0) << Describe(again).toStdString();
    EXPECT_TRUE(again.out.contains("nothing to change")) << Describe(again).toStdString();
}

// Three settings change one byte each, and each byte goes out in a write of its own. Parity is
// switched on in the simulated radio before the tool sees it.
TEST_F(SettingsFileToolTest, WithParityOnTheChangedBytesGoInBlocksOfAQuarterAtMost)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA, {"channel=20", "sysid=7", "parity=on"})}));
    const QString file = tool.Path("two.yaml");
    ASSERT_TRUE(WriteFile(file, "settings:\n  channel: 21\n  system_id: 8\n  power: low\n"));
    const QByteArray before = sim.Image("radio1");
    const ToolRunner::Result applied = tool.Run({"apply", file, "--port", Port("radio1"), "--json"});
    ASSERT_EQ(applied.exitCode, 0) << Describe(applied).toStdString();
    EXPECT_TRUE(applied.Json().object()["verified"].toBool()) << Describe(applied).toStdString();
    // 0x40 and 0x63 lie in different quarters; 0x63 and 0x76 in one, too far apart to join.
    EXPECT_EQ(sim.Writes("radio1"), QStringList({"40:01", "63:01", "76:01"}));
    EXPECT_EQ(Differing(before, sim.Image("radio1")), QStringList({"0x40", "0x63", "0x76"}));

    // The JSON form of an export holds the same words.
    const ToolRunner::Result exported = tool.Run({"export", "--port", Port("radio1"), "--json"});
    ASSERT_EQ(exported.exitCode, 0) << Describe(exported).toStdString();
    const QJsonObject settings = exported.Json().object()["settings"].toObject();
    // Settings are words in this form, so the channel is the string "21". A JSON number would come
    // back from toString as an empty string and fail.
    EXPECT_EQ(settings["channel"].toString(), "21");
    EXPECT_EQ(settings["parity"].toString(), "on");
    EXPECT_EQ(settings["power"].toString(), "low");
    EXPECT_EQ(settings["encryption_key"].toString(), "redacted");
    // show --json carries the same words.
    const ToolRunner::Result shown = tool.Run({"show", "--port", Port("radio1"), "--json"});
    ASSERT_EQ(shown.exitCode, 0) << Describe(shown).toStdString();
    // The whole objects are compared, so a setting present in only one of the two outputs fails as
    // well.
    EXPECT_EQ(shown.Json().object()["settings"].toObject(), settings);
}

// One file that must be refused. The description also serves as the file name, with blanks turned
// into underscores, so each row gets its own file.
struct BadFileRow
{
    const char *what;
    QByteArray text;
    int line;
    const char *mentions;
};

TEST_F(SettingsFileToolTest, BadFilesAreRefusedWithTheirLineAndNothingIsWritten)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA, {"channel=20"}), Radio("w", "WN318", macB)}));
    const QByteArray header = "model: TQ6620\nsettings:\n";
    const std::vector<BadFileRow> rows = {
        {"unknown key", header + "  role: client\n  chanel: 21\n", 4, "unknown setting 'chanel'"},
        {"wrong type", header + "  channel:\n    - 21\n", 4, "wrong type"},
        {"out of range", header + "  role: client\n  channel: 99\n", 4, "16-47"},
        {"duplicate key", header + "  channel: 21\n  channel: 22\n", 4, "duplicate key 'channel'"},
        {"not YAML", header + "  channel: 21\n  role: \"client\" x\n", 4, "not a YAML file"},
        {"larger than 64 KiB", header + "  channel: 21\n" + QByteArray(70000, '#'), 1, "64 KiB"},
    };
    for (const BadFileRow &row : rows) {
        const QString file = tool.Path(QString(row.what).replace(' ', '_') + ".yaml");
        ASSERT_TRUE(WriteFile(file, row.text));
        const ToolRunner::Result r = tool.Run({"apply", file, "--port", Port("radio1")});
        EXPECT_EQ(r.exitCode, 2) << row.what << "\n" << Describe(r).toStdString();
        // Only the last line of standard error is checked, so messages before it do not matter,
        // but the reason for the refusal has to come last.
        const QByteArray last = r.err.trimmed().split('\n').last();
        EXPECT_TRUE(last.startsWith(QStringLiteral("portwise: %1:%2: ").arg(file).arg(row.line).toUtf8()))
            << row.what << "\n"
            << Describe(r).toStdString();
        EXPECT_TRUE(last.contains(row.mentions)) << row.what << "\n" << Describe(r).toStdString();
    }
    // A setting the model does not have, named with the model.
    const QString modem = tool.Path("modem.yaml");
    ASSERT_TRUE(WriteFile(modem, header + "  channel: 21\n  modem_mode: on\n"));
    const ToolRunner::Result r = tool.Run({"apply", modem, "--port", Port("w")});
    EXPECT_EQ(r.exitCode, 2) << Describe(r).toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("%1:4: the WN318 has no setting modem_mode").arg(modem).toUtf8()))
        << Describe(r).toStdString();
    // The logs are read once, after all the files were tried, so a write caused by an earlier one
    // would show here too.
    EXPECT_EQ(sim.Writes("radio1"), QStringList());
    EXPECT_EQ(sim.Writes("w"), QStringList());
}

// Two files are exported from the same radio, one without and one with its key. The second is
// edited and applied to change the key. Applying the first afterwards must leave the new key
// alone, since the files agree in everything else.
TEST_F(SettingsFileToolTest, TheKeyIsRedactedUnlessAskedForAndRedactedLeavesTheRadiosKey)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA)}));
    const QString shared = tool.Path("shared.yaml");
    ASSERT_EQ(tool.Run({"export", "--port", Port("radio1"), "--out", shared}).exitCode, 0);
    EXPECT_TRUE(ReadFile(shared).contains("\n  encryption_key: redacted\n")) << ReadFile(shared).toStdString();

    const QString secret = tool.Path("secret.yaml");
    ASSERT_EQ(tool.Run({"export", "--port", Port("radio1"), "--out", secret, "--with-secrets"}).exitCode, 0);
    // The key is seven bytes from 0xD0, or fourteen hex digits. It is read from the image, so the
    // file is checked against what the radio holds.
    const QByteArray key = sim.Image("radio1").mid(0xD0, 7).toHex();
    EXPECT_TRUE(ReadFile(secret).contains("\n  encryption_key: " + key + "\n")) << ReadFile(secret).toStdString();
    // Readable by its owner only: no group or other bits.
    EXPECT_TRUE(QFileInfo(secret).permissions() & QFileDevice::ReadOwner);
    // In Qt's permission flags the lowest hex digit is for others and the next for the group. The
    // mask 0x0077 covers both and leaves the owner's bits out.
    EXPECT_EQ(QFileInfo(secret).permissions() & 0x0077, 0);

    // A new key goes in, and is never shown while doing so.
    QByteArray text = ReadFile(secret);
    text.replace("encryption_key: " + key, "encryption_key: 11223344556677");
    ASSERT_TRUE(WriteFile(secret, text));
    const ToolRunner::Result changed = tool.Run({"apply", secret, "--port", Port("radio1")});
    ASSERT_EQ(changed.exitCode, 0) << Describe(changed).toStdString();
    EXPECT_TRUE(changed.out.contains("encryption_key: changed (not shown)")) << Describe(changed).toStdString();
    // Both streams are searched, because a key printed in a progress message would be as visible
    // as one in the result.
    EXPECT_FALSE(changed.out.contains("11223344556677") || changed.err.contains("11223344556677"));
    EXPECT_EQ(sim.Image("radio1").mid(0xD0, 7).toHex(), QByteArray("11223344556677"));

    // "redacted" keeps whatever key the radio has.
    const ToolRunner::Result kept = tool.Run({"apply", shared, "--port", Port("radio1")});
    // Status 0 with nothing to change shows that the word is taken as "leave as it is" and not as
    // a value for the key.
    ASSERT_EQ(kept.exitCode, 0) << Describe(kept).toStdString();
    EXPECT_TRUE(kept.out.contains("nothing to change")) << Describe(kept).toStdString();
    EXPECT_EQ(sim.Image("radio1").mid(0xD0, 7).toHex(), QByteArray("11223344556677"));
}

// The order of the arguments decides the order of the columns. The same channel change therefore
// reads "20 33" with the profile first and "33 20" with the settings file first.
TEST_F(SettingsFileToolTest, DiffBetweenARadioAndAProfileNamesTheSettingsThatDiffer)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "TQ6620", macA, {"channel=20", "sysid=7"})}));
    const QString profile = tool.Path("radio1.prf");
    // The profile is saved before any change, so it keeps channel 20 and full power as the old
    // side of the later comparisons.
    ASSERT_EQ(tool.Run({"backup", "--port", Port("radio1"), "--out", profile}).exitCode, 0);

    const ToolRunner::Result same = tool.Run({"diff", "--port", Port("radio1"), profile});
    EXPECT_EQ(same.exitCode, 0) << Describe(same).toStdString();
    EXPECT_EQ(same.out, QByteArray("no differences\n"));

    const QString file = tool.Path("change.yaml");
    ASSERT_TRUE(WriteFile(file, "settings:\n  channel: 33\n  power: half\n"));
    ASSERT_EQ(tool.Run({"apply", file, "--port", Port("radio1")}).exitCode, 0);
    const ToolRunner::Result differ = tool.Run({"diff", profile, "--port", Port("radio1")});
    EXPECT_EQ(differ.exitCode, 1) << Describe(differ).toStdString();
    const QStringList lines = QString::fromUtf8(differ.out).trimmed().split('\n');
    // One heading and two changed settings make three lines. Settings that are equal on both sides
    // are not printed.
    ASSERT_EQ(lines.size(), 3) << Describe(differ).toStdString();
    // simplified() turns the column padding into single blanks, so the check does not depend on
    // the width of the paths. The two-argument arg() fills both places in one pass, so a percent
    // sign in the first path cannot be taken for a place marker.
    EXPECT_EQ(lines[0].simplified(), QStringLiteral("setting %1 %2").arg(profile, Port("radio1")));
    EXPECT_EQ(lines[1].simplified(), "channel 20 33");
    EXPECT_EQ(lines[2].simplified(), "power full half");

    // A settings file against the profile: only the settings the file holds can differ.
    const ToolRunner::Result files = tool.Run({"diff", file, profile});
    EXPECT_EQ(files.exitCode, 1) << Describe(files).toStdString();
    const QStringList fileLines = QString::fromUtf8(files.out).trimmed().split('\n');
    ASSERT_EQ(fileLines.size(), 3) << Describe(files).toStdString();
    EXPECT_EQ(fileLines[1].simplified(), "channel 33 20");
    EXPECT_EQ(fileLines[2].simplified(), "power half full");
    // A single side leaves nothing to compare with, which is wrong usage and gives status 2, not
    // the 1 that stands for differences.
    const ToolRunner::Result bad = tool.Run({"diff", file});
    EXPECT_EQ(bad.exitCode, 2) << Describe(bad).toStdString();
}

} // namespace
