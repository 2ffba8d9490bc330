// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of the radio simulator over real pseudo-terminals, driven
// by a plain termios client on the host side.

#include "PtyClient.h"
#include "SimHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts mirelsim through SimHarness and talks to its radios as a host program would, with
// PtyClient on the port named after each radio. Most tests enter command mode, exchange raw
// commands and compare the answers with the memory that the control side reports, so line and
// control channel check each other. ModelImageTest shares one simulator among all models; the
// SimRadioTest family starts a new one per test. A radio has to be started before its port is
// opened, and CC commands need command mode first. Expected silence is tested with a short wait,
// so those checks cost time even when they pass.
const QByteArray kEnterAt = QByteArray::fromHex("41542b2b2b0d");
// CC followed by "COM" in ASCII, the answer to entering command mode.
const QByteArray kCom = QByteArray::fromHex("cc434f4d");
// CC followed by "ATO" and CR. The answer kDat is CC and "DAT", which a hard reset gives as well.
const QByteArray kExitAt = QByteArray::fromHex("cc41544f0d");
const QByteArray kDat = QByteArray::fromHex("cc444154");

// How long a radio that should stay quiet is given to prove it.
const int kQuietMs = 300;

// Reads the whole memory as two blocks of 128 bytes; the radio must be in command mode. On a wrong
// answer it records a failure and returns an empty array, so a caller comparing with a full image
// fails too.
QByteArray ReadHalves(PtyClient &c)
{
    // CC C0 00 80 asks for 0x80 bytes from address 0x00. The answer is CC, address and count, then
    // the data: 3 + 128 = 131 bytes.
    const QByteArray first = c.Exchange(QByteArray::fromHex("ccc00080"), 131);
    const QByteArray second = c.Exchange(QByteArray::fromHex("ccc08080"), 131);
    // Size and header are both checked, so a short answer or one for the other half is not
    // mistaken for memory contents.
    if (first.size() != 131 || second.size() != 131 || !first.startsWith(QByteArray::fromHex("cc0080")) ||
        !second.startsWith(QByteArray::fromHex("cc8080"))) {
        ADD_FAILURE() << "half reads answered " << first.toHex().toStdString() << " and "
                      << second.toHex().toStdString();
        return QByteArray();
    }
    // Drops the 3-byte header of each half, leaving 128 + 128 = 256 bytes.
    return first.mid(3) + second.mid(3);
}

// Hex column of a profile file back into bytes.
QByteArray ReadProfile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArray();
    QByteArray out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // The first 48 columns hold sixteen bytes of two digits and a space each. The rest of the
        // line has to be cut off, because fromHex skips characters that are not hex digits but
        // would decode any that are.
        if (!line.trimmed().isEmpty())
            out += QByteArray::fromHex(line.left(48));
    }
    return out;
}

// The first four fields are the settings a radio is started with, the others the bytes these
// settings must produce in its memory.
struct ModelCase
{
    const char *model;
    int baud;
    bool parity;
    const char *role;
    const char *partText; // what the part-number area starts with at 0x90
    // Written as hex text. The code depends on the model, not just on the rate: 9600 is e800 for
    // TQ6620 but 0300 for WN318.
    const char *baudCode; // bytes at 0x42
    int timingByte;       // byte at 0x58, -1 when the model keeps none
    int parityAddr;       // 0x6F (E3/FF) or 0x57 (bit 1)
};

// The position in this table matters: it gives each radio its channel, system identifier and MAC,
// and the test works these out again from the index. The model text doubles as radio name and test
// name, so it must be unique.
const ModelCase kModels[] = {
    {"TQ6620", 9600, false, "client", "6620TQ", "e800", 0x05, 0x6F},
    {"PK6620", 57600, true, "server", "6620PK", "fc00", 0x02, 0x6F},
    {"TQ6680", 1200, true, "client", "6680TQ", "4000", 0x21, 0x6F},
    {"PK6680", 115200, false, "client", "6680PK", "fe00", 0x02, 0x6F},
    {"HJ5530", 230400, false, "server", "5530HJ", "0a00", 0x02, 0x57},
    {"WN318", 9600, true, "client", "WN318", "0300", -1, 0x57},
    {"PK318", 38400, false, "server", "PK318", "0700", -1, 0x57},
    {"HJ7750", 4800, true, "server", "7750HJ", "0200", -1, 0x57},
    {"PK7750", 19200, false, "client", "7750PK", "0500", -1, 0x57},
};

// All models run in one simulator that is started once for the suite; the tests only read from it,
// so their order does not matter.
class ModelImageTest : public ::testing::TestWithParam<ModelCase>
{
public:
    // Only stores the result of the start. Each test asserts `started` itself and can then show
    // the error text in its own report.
    static void SetUpTestSuite()
    {
        sim = new SimHarness;
        QList<SimHarness::Radio> radios;
        int n = 0;
        for (const ModelCase &m : kModels) {
            SimHarness::Radio r;
            r.name = m.model;
            r.model = m.model;
            r.baud = m.baud;
            r.parity = m.parity;
            r.role = m.role;
            // Appends the index as four hex digits to a fixed start, which makes the 12 digits of
            // an address: index 8 gives 02004c4f0008.
            r.mac = QString("02004c4f%1").arg(n, 4, 16, QChar('0'));
            // Different values per radio show up a mix-up between radios. HJ5530 at index 4 gets
            // channel 24 and sysid 104; the highest are 28 and 108, so both fit the single bytes
            // checked below.
            r.extra << QString("channel=%1").arg(20 + n) << QString("sysid=%1").arg(100 + n);
            radios << r;
            ++n;
        }
        QString error;
        started = sim->Start(radios, {"--no-timing"}, &error);
        startError = error;
    }
    static void TearDownTestSuite()
    {
        delete sim;
        sim = nullptr;
    }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static SimHarness *sim;
    static bool started;
    static QString startError;
};

SimHarness *ModelImageTest::sim = nullptr;
bool ModelImageTest::started = false;
QString ModelImageTest::startError;

TEST_P(ModelImageTest, ImageOverTheLineCarriesModelSettings)
{
    ASSERT_TRUE(started) << startError.toStdString();
    const ModelCase &m = GetParam();
    int index = 0;
    // Finds the index the radio was set up with. QByteArray compares the text, not the pointers,
    // and the loop ends because the parameter is taken from this same table.
    while (QByteArray(kModels[index].model) != m.model)
        ++index;
    PtyClient c;
    QString error;
    // The host has to use the radio's own rate and parity, otherwise the radio would not answer at
    // all.
    ASSERT_TRUE(c.Open(sim->PortPath(m.model), m.baud, m.parity, &error)) << error.toStdString();
    ASSERT_EQ(c.Exchange(kEnterAt, 4).toHex(), kCom.toHex());
    const QByteArray image = ReadHalves(c);
    ASSERT_EQ(image.size(), 256);
    // The bytes read over the line must be those the control side reports.
    EXPECT_EQ(image, sim->Image(m.model));

    const QByteArray part(m.partText);
    EXPECT_EQ(image.mid(0x90, part.size()), part);
    EXPECT_EQ(image.mid(0x42, 2).toHex(), QByteArray(m.baudCode));
    // The cast keeps bytes from 0x80 up from turning negative where char is signed. Models with -1
    // skip this check.
    if (m.timingByte >= 0) {
        EXPECT_EQ(static_cast<uint8_t>(image[0x58]), m.timingByte);
    }
    // Parity is stored in two ways: as a whole byte at 0x6F, E3 for mark and FF for none, or as
    // bit 1 of 0x57, where the other bits are left out of the comparison.
    if (m.parityAddr == 0x6F)
        EXPECT_EQ(static_cast<uint8_t>(image[0x6F]), m.parity ? 0xE3 : 0xFF);
    else
        EXPECT_EQ((static_cast<uint8_t>(image[0x57]) & 0x02) != 0, m.parity);
    EXPECT_EQ(static_cast<uint8_t>(image[0x41]), QByteArray(m.role) == "server" ? 0x01 : 0x02);
    EXPECT_EQ(static_cast<uint8_t>(image[0x40]), 20 + index);
    EXPECT_EQ(static_cast<uint8_t>(image[0x76]), 100 + index);
    EXPECT_EQ(image.mid(0x80, 6).toHex(), QString("02004c4f%1").arg(index, 4, 16, QChar('0')).toLatin1());
    // The seven bytes from 0x1D to 0x23 must be printable ASCII; their exact text is not fixed
    // here.
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(image[0x1D + i] >= 0x20 && image[0x1D + i] <= 0x7E) << "firmware byte " << i;
    EXPECT_TRUE(image[0x9D] >= '0' && image[0x9D] <= '9' && image[0x9E] >= '0' && image[0x9E] <= '9');

    // The MAC read and the whole-memory read answer with the same bytes.
    EXPECT_EQ(c.Exchange(QByteArray::fromHex("ccc08006"), 9), QByteArray::fromHex("cc8006") + image.mid(0x80, 6));
    // A count of FF means "to the end", so from address 00 all 256 bytes come back although the
    // header repeats FF: 3 + 256 = 259 bytes.
    const QByteArray whole = c.Exchange(QByteArray::fromHex("ccc000ff"), 259);
    EXPECT_EQ(whole, QByteArray::fromHex("cc00ff") + image);
    EXPECT_EQ(c.Exchange(kExitAt, 4).toHex(), kDat.toHex());
}

INSTANTIATE_TEST_SUITE_P(AllModels, ModelImageTest, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<ModelCase> &info) { return std::string(info.param.model); });

// One radio per test, timing off.
class SimRadioTest : public ::testing::Test
{
protected:
    // Returns a bool for the test to wrap in ASSERT_TRUE, because gtest's fatal assertions work
    // only in functions returning void; ADD_FAILURE keeps the reason. An empty `global` switches
    // the timing back on.
    bool StartRadio(const SimHarness::Radio &r, const QStringList &global = {"--no-timing"})
    {
        QString error;
        if (!sim.Start({r}, global, &error)) {
            ADD_FAILURE() << "mirelsim did not start: " << error.toStdString();
            return false;
        }
        return true;
    }
    // Needs a radio started before. A failed open is reported with its error, while a wrong answer
    // to AT+++ shows only as false.
    bool OpenInCommandMode(PtyClient &c, const QString &name, int baud, bool parity = false)
    {
        QString error;
        if (!c.Open(sim.PortPath(name), baud, parity, &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        return c.Exchange(kEnterAt, 4) == kCom;
    }

    // gtest builds a new fixture object for each test, so no memory or plug state carries over
    // from one test to the next.
    SimHarness sim;
};

TEST_F(SimRadioTest, WriteChangesOnlyTheWrittenBytes)
{
    SimHarness::Radio r;
    r.name = "radio1";
    ASSERT_TRUE(StartRadio(r));
    // Taken before the write, so the expected image can be built from it instead of from fixed
    // bytes.
    const QByteArray before = sim.Image("radio1");
    ASSERT_EQ(before.size(), 256);
    PtyClient c;
    ASSERT_TRUE(OpenInCommandMode(c, "radio1", 115200));

    // Second quarter, as the quarter writer sends it.
    QByteArray data(64, '\0');
    // Gives 64 different values, so a shifted or repeated byte is noticed. The last one is A0 ^ 3F
    // = 9F, which the radio repeats at the end of its answer 40 40 9F.
    for (int i = 0; i < 64; ++i)
        data[i] = static_cast<char>(0xA0 ^ i);
    EXPECT_EQ(c.Exchange(QByteArray::fromHex("ccc14040") + data, 3).toHex(), QByteArray("40409f"));
    EXPECT_EQ(c.Exchange(kExitAt, 4), kDat);

    QByteArray expected = before;
    // Replaces 64 bytes by 64, so the bytes after 0x7F keep their places and must be unchanged.
    expected.replace(0x40, 64, data);
    EXPECT_EQ(sim.Image("radio1"), expected);
    // The snapshot file is rewritten when the memory changes, so it must match while the simulator
    // is still running.
    EXPECT_EQ(ReadProfile(sim.ImageDir() + "/radio1.prf"), expected);

    ASSERT_EQ(c.Exchange(kEnterAt, 4), kCom);
    EXPECT_EQ(ReadHalves(c), expected);
}

TEST_F(SimRadioTest, CommandsSplitAcrossWritesAreUnderstood)
{
    SimHarness::Radio r;
    r.name = "radio1";
    ASSERT_TRUE(StartRadio(r));
    PtyClient c;
    ASSERT_TRUE(c.Open(sim.PortPath("radio1"), 115200, false));
    // The first half of the sequence must be held back, not echoed: the exchange after it expects
    // only the COM answer.
    ASSERT_TRUE(c.Write(QByteArray("AT+")));
    EXPECT_EQ(c.Exchange(QByteArray("++\r"), 4), kCom);
    // One write command in three pieces: CC C1, then address 40 and count 02, then the data 11 22.
    // The answer comes only after the last piece and ends with the last byte written.
    ASSERT_TRUE(c.Write(QByteArray::fromHex("ccc1")));
    ASSERT_TRUE(c.Write(QByteArray::fromHex("4002")));
    EXPECT_EQ(c.Exchange(QByteArray::fromHex("1122"), 3).toHex(), QByteArray("400222"));
    // Only the length is checked: CC and one byte for the temperature.
    EXPECT_EQ(c.Exchange(QByteArray::fromHex("cca4"), 2).size(), 2);
    // The exit command is cut in the middle as well, so the radio must wait for the rest.
    ASSERT_TRUE(c.Write(QByteArray::fromHex("cc4154")));
    EXPECT_EQ(c.Exchange(QByteArray::fromHex("4f0d"), 4), kDat);
    EXPECT_EQ(sim.Image("radio1").mid(0x40, 2).toHex(), QByteArray("1122"));
}

TEST_F(SimRadioTest, HardResetAppliesTheStoredBaudRate)
{
    SimHarness::Radio r;
    r.name = "radio1";
    r.model = "TQ6620";
    ASSERT_TRUE(StartRadio(r));
    PtyClient c;
    ASSERT_TRUE(OpenInCommandMode(c, "radio1", 115200));
    // 9600 baud in the TQ code: E8 00 at 0x42.
    ASSERT_EQ(c.Exchange(QByteArray::fromHex("ccc14202e800"), 3).toHex(), QByteArray("420200"));
    // Leaving and entering again at 115200 shows that neither the write nor leaving command mode
    // changes the rate in use.
    ASSERT_EQ(c.Exchange(kExitAt, 4), kDat);
    // Written but not yet in force.
    ASSERT_EQ(c.Exchange(kEnterAt, 4), kCom);
    // The answer to the hard reset is still read at the old rate; the new one counts from the
    // restart on.
    ASSERT_EQ(c.Exchange(QByteArray::fromHex("ccff"), 4), kDat);

    // The host still runs at 115200 while the radio is now at 9600, so nothing may come back until
    // SetLine.
    EXPECT_TRUE(c.Exchange(kEnterAt, 4, kQuietMs).isEmpty());
    ASSERT_TRUE(c.SetLine(9600, false));
    EXPECT_EQ(c.Exchange(kEnterAt, 4), kCom);
    EXPECT_EQ(sim.Control("list").contains("9600"), true);
}

// The same conversation with wire time, processing and air delay switched on.
TEST_F(SimRadioTest, TimedRadioAnswersTheSame)
{
    SimHarness::Radio r;
    r.name = "radio1";
    r.model = "HJ5530";
    r.baud = 9600;
    // The empty list leaves out --no-timing, so the default delays apply.
    ASSERT_TRUE(StartRadio(r, {}));
    const QByteArray image = sim.Image("radio1");
    PtyClient c;
    ASSERT_TRUE(OpenInCommandMode(c, "radio1", 9600));
    EXPECT_EQ(ReadHalves(c), image);
    // 19200 in the HJ code: 05 00 at 0x42, then a hard reset.
    ASSERT_EQ(c.Exchange(QByteArray::fromHex("ccc142020500"), 3).toHex(), QByteArray("420200"));
    ASSERT_EQ(c.Exchange(QByteArray::fromHex("ccff"), 4), kDat);
    ASSERT_TRUE(c.SetLine(19200, false));
    // The radio is briefly deaf while it restarts: ask until it answers.
    QByteArray answer;
    // Twenty tries of 200 ms give about 4 seconds, far more than the default start-up time of 250
    // ms.
    for (int attempt = 0; attempt < 20 && answer != kCom; ++attempt)
        answer = c.Exchange(kEnterAt, 4, 200);
    EXPECT_EQ(answer.toHex(), kCom.toHex());
    EXPECT_EQ(c.Exchange(kExitAt, 4), kDat);
    // Back outside command mode, the block must return as an echo, now at 19200 baud.
    EXPECT_EQ(c.Exchange(image.left(32), 32).toHex(), image.left(32).toHex());
}

// After a hard reset the radio starts again and meanwhile hears nothing: a command sent
// at once is lost, not answered late; one sent after the start-up is answered. The deaf
// cases start for seconds, so that a loaded machine's pause cannot outlast the start-up
// before the first command (the default time is named in the help text).
struct StartupCase
{
    const char *name;
    QStringList args;
    // Whether the first command after the hard reset has to stay unanswered.
    bool deaf;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from SimRadioTest.
class StartupTest : public SimRadioTest, public ::testing::WithParamInterface<StartupCase>
{};

TEST_P(StartupTest, RadioHearsNothingWhileItStarts)
{
    SimHarness::Radio r;
    r.name = "radio1";
    ASSERT_TRUE(StartRadio(r, GetParam().args));
    PtyClient c;
    ASSERT_TRUE(OpenInCommandMode(c, "radio1", 115200));
    ASSERT_EQ(c.Exchange(QByteArray::fromHex("ccff"), 4), kDat);
    // One try of 200 ms, well inside the 3000 ms start-up of the deaf cases. Without a start-up
    // time the same command has to be answered at once.
    const QByteArray first = c.Exchange(kEnterAt, 4, 200);
    if (GetParam().deaf) {
        EXPECT_TRUE(first.isEmpty()) << first.toHex().toStdString();
        QByteArray answer;
        // Up to 60 tries of 200 ms, about 12 seconds, which covers the 3-second start-up with room
        // for a slow machine.
        for (int attempt = 0; attempt < 60 && answer != kCom; ++attempt)
            answer = c.Exchange(kEnterAt, 4, 200);
        EXPECT_EQ(answer.toHex(), kCom.toHex());
    } else {
        EXPECT_EQ(first.toHex(), kCom.toHex());
    }
}

// The last case checks that an explicit --startup survives --no-timing, which otherwise sets the
// time to 0.
const StartupCase kStartupCases[] = {
    {"GivenWithTiming", {"--startup", "3000"}, true},
    {"NoneWithoutTiming", {"--no-timing"}, false},
    {"GivenWithoutTiming", {"--no-timing", "--startup", "3000"}, true},
};

INSTANTIATE_TEST_SUITE_P(Startup, StartupTest, ::testing::ValuesIn(kStartupCases),
                         [](const ::testing::TestParamInfo<StartupCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(MirelsimHelp, NamesTheStartupOption)
{
    QProcess help;
    // Needs no --radio, since main answers --help before it asks for one.
    help.start(SimHarness::ProgramPath(), {"--help"});
    ASSERT_TRUE(help.waitForFinished(10000));
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    EXPECT_TRUE(text.contains("--startup MS")) << text.toStdString();
    // The searched words must stand on one line of the help text; a new line break inside them
    // fails the test.
    EXPECT_TRUE(text.contains("hears nothing meanwhile (default 250")) << text.toStdString();
}

// The radio's settings and the ones the host opens the port with; they differ at first, and the
// test then moves the host to the radio's.
struct LineCase
{
    const char *name;
    int radioBaud;
    bool radioParity;
    int hostBaud;
    bool hostParity;
};

class LineMismatchTest : public SimRadioTest, public ::testing::WithParamInterface<LineCase>
{};

// A radio hears nothing useful at the wrong speed or parity; once the host
// matches, the next command gets a clean answer with no leftovers in front.
TEST_P(LineMismatchTest, SilentUntilTheHostMatches)
{
    const LineCase &lc = GetParam();
    SimHarness::Radio r;
    r.name = "radio1";
    r.baud = lc.radioBaud;
    r.parity = lc.radioParity;
    ASSERT_TRUE(StartRadio(r));
    PtyClient c;
    ASSERT_TRUE(c.Open(sim.PortPath("radio1"), lc.hostBaud, lc.hostParity));
    // Both a command and plain data are tried, because command answers and the echo must each stay
    // silent.
    EXPECT_TRUE(c.Exchange(kEnterAt, 4, kQuietMs).isEmpty());
    EXPECT_TRUE(c.Exchange(QByteArray(32, 'x'), 32, kQuietMs).isEmpty()) << "data was echoed at the wrong settings";
    ASSERT_TRUE(c.SetLine(lc.radioBaud, lc.radioParity));
    // Exactly the four bytes of COM: nothing sent at the wrong settings may be answered late or
    // stand in front.
    EXPECT_EQ(c.Exchange(kEnterAt, 4).toHex(), kCom.toHex());
}

// Each case changes either the rate or the parity, so a failure tells which of the two comparisons
// is broken.
const LineCase kLineCases[] = {
    {"WrongBaud", 57600, false, 115200, false},
    {"WrongBaudLow", 9600, false, 1200, false},
    {"MarkRadioNoneHost", 115200, true, 115200, false},
    {"NoneRadioMarkHost", 115200, false, 115200, true},
};

INSTANTIATE_TEST_SUITE_P(Lines, LineMismatchTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

TEST_F(SimRadioTest, MismatchCanSoundLikeGarbage)
{
    SimHarness::Radio r;
    r.name = "radio1";
    r.baud = 57600;
    r.extra << "mismatch=garbage";
    ASSERT_TRUE(StartRadio(r));
    PtyClient c;
    ASSERT_TRUE(c.Open(sim.PortPath("radio1"), 115200, false));
    // The amount of garbage is not fixed, so the test asks for 6 bytes but only requires that
    // something arrives and that it holds no proper COM answer.
    const QByteArray heard = c.Exchange(kEnterAt, 6);
    EXPECT_FALSE(heard.isEmpty());
    EXPECT_FALSE(heard.contains(kCom));
}

// The host switches mark parity on and off again on the same open port,
// as a baud-rate and parity search does.
TEST_F(SimRadioTest, ParityFollowsTheHostBackToNone)
{
    SimHarness::Radio r;
    r.name = "radio1";
    ASSERT_TRUE(StartRadio(r));
    PtyClient c;
    ASSERT_TRUE(c.Open(sim.PortPath("radio1"), 115200, false));
    ASSERT_EQ(c.Exchange(kEnterAt, 4), kCom);
    ASSERT_TRUE(c.SetLine(115200, true));
    // The radio uses no parity here, so mark parity on the host must silence it even though the
    // rate is right.
    EXPECT_TRUE(c.Exchange(kEnterAt, 4, kQuietMs).isEmpty());
    ASSERT_TRUE(c.SetLine(115200, false));
    EXPECT_EQ(c.Exchange(kEnterAt, 4), kCom);

    // Now a radio that uses mark parity, switched over from the control side.
    ASSERT_TRUE(sim.Control("set radio1 parity=on").startsWith("ok"));
    // `set` changes the memory and restarts the radio, so the new parity applies without a CC FF.
    // The host, still without parity, must now hear nothing.
    EXPECT_TRUE(c.Exchange(kEnterAt, 4, kQuietMs).isEmpty());
    ASSERT_TRUE(c.SetLine(115200, true));
    EXPECT_EQ(c.Exchange(kEnterAt, 4), kCom);
    ASSERT_TRUE(c.SetLine(115200, false));
    EXPECT_TRUE(c.Exchange(kEnterAt, 4, kQuietMs).isEmpty());
}

TEST_F(SimRadioTest, DataOutsideCommandModeIsEchoed)
{
    SimHarness::Radio r;
    r.name = "radio1";
    // The explicit 5 ms survive --no-timing, so the echo is really delayed while everything else
    // answers at once.
    ASSERT_TRUE(StartRadio(r, {"--no-timing", "--air-delay", "5"}));
    const QByteArray image = sim.Image("radio1");
    PtyClient c;
    ASSERT_TRUE(c.Open(sim.PortPath("radio1"), 115200, false));
    // The loopback block: the first 32 bytes of the memory.
    EXPECT_EQ(c.Exchange(image.left(32), 32).toHex(), image.left(32).toHex());
    // Data, then the command-mode sequence in the same block: only the data comes back.
    EXPECT_EQ(c.Exchange(QByteArray("hello") + kEnterAt, 9), QByteArray("hello") + kCom);
    EXPECT_EQ(c.Exchange(kExitAt, 4), kDat);
    // A block that ends like the start of "AT+++" still comes back whole.
    EXPECT_EQ(c.Exchange(QByteArray("DATA"), 4), QByteArray("DATA"));
}

struct EchoFaultCase
{
    const char *name;
    // A key=value pair as in a --radio description, handed on through `extra`.
    const char *key;
    int expectedSize; // -1: the block comes back the same size but changed
};

class EchoFaultTest : public SimRadioTest, public ::testing::WithParamInterface<EchoFaultCase>
{};

TEST_P(EchoFaultTest, EchoIsSpoiled)
{
    SimHarness::Radio r;
    r.name = "radio1";
    r.extra << GetParam().key;
    ASSERT_TRUE(StartRadio(r));
    PtyClient c;
    ASSERT_TRUE(c.Open(sim.PortPath("radio1"), 115200, false));
    const QByteArray block = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // Where nothing is expected, the full wait is always spent, so it is kept to 300 ms; an echo
    // gets up to 5 seconds and normally arrives much earlier.
    const QByteArray back = c.Exchange(block, block.size(), GetParam().expectedSize == 0 ? kQuietMs : 5000);
    if (GetParam().expectedSize >= 0) {
        EXPECT_EQ(back.size(), GetParam().expectedSize);
    } else {
        ASSERT_EQ(back.size(), block.size());
        // Corruption changes a byte of the block, while garbage sends random bytes, for which 16
        // matching ones are practically impossible.
        EXPECT_NE(back, block);
    }
}

// The percentages are 100 so that every block is hit and the result does not depend on chance.
const EchoFaultCase kEchoFaults[] = {
    {"Loss", "loss=100", 0},        {"EchoOff", "echo=off", 0},    {"Silent", "silent=on", 0},
    {"Corrupt", "corrupt=100", -1}, {"Garbage", "garbage=on", -1},
};

INSTANTIATE_TEST_SUITE_P(Faults, EchoFaultTest, ::testing::ValuesIn(kEchoFaults),
                         [](const ::testing::TestParamInfo<EchoFaultCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SimRadioTest, UnplugAndPlugKeepTheName)
{
    SimHarness::Radio r;
    r.name = "radio1";
    ASSERT_TRUE(StartRadio(r));
    const QString path = sim.PortPath("radio1");
    PtyClient c;
    ASSERT_TRUE(OpenInCommandMode(c, "radio1", 115200));

    // Unplugging removes the pty under an open client: the host must see a hang-up, and the link
    // in the folder must go too.
    ASSERT_TRUE(sim.Control("unplug radio1").startsWith("ok"));
    EXPECT_TRUE(c.WaitHangup(5000));
    // isSymLink looks at the link itself, so a link left behind that points nowhere would still be
    // found.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    c.Close();

    // Plugged in again from another terminal.
    QProcess ctl;
    // Runs the program's own client, so RunCtl is tested as well. --dir stands before the command
    // because it is recognised only there.
    ctl.start(SimHarness::ProgramPath(), {"ctl", "--dir", sim.Dir(), "plug", "radio1"});
    ASSERT_TRUE(ctl.waitForFinished(10000));
    EXPECT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
    EXPECT_TRUE(ctl.readAllStandardOutput().startsWith("ok"));
    ASSERT_TRUE(QFileInfo(path).isSymLink());
    // The old client belongs to the pty that went away; the same name now leads to a new one and
    // needs a new open.
    PtyClient again;
    ASSERT_TRUE(OpenInCommandMode(again, "radio1", 115200));
    EXPECT_EQ(again.Exchange(kExitAt, 4), kDat);
}

TEST_F(SimRadioTest, UnplugInTheMiddleOfAWriteKeepsTheOldMemory)
{
    SimHarness::Radio r;
    r.name = "radio1";
    ASSERT_TRUE(StartRadio(r));
    const QByteArray before = sim.Image("radio1");
    PtyClient c;
    ASSERT_TRUE(OpenInCommandMode(c, "radio1", 115200));
    // The write below is 4 + 128 = 132 bytes long, so the radio goes away after the header and 56
    // data bytes.
    ASSERT_TRUE(sim.Control("unplug-after radio1 60").startsWith("ok"));
    ASSERT_TRUE(c.Write(QByteArray::fromHex("ccc10080") + QByteArray(128, '\x55')));
    EXPECT_TRUE(c.WaitHangup(5000));
    // An incomplete write must leave no trace: the 56 bytes that did arrive are not in the memory.
    // The image can be asked for even while the radio is unplugged.
    EXPECT_EQ(sim.Image("radio1"), before);
    EXPECT_TRUE(sim.Control("list").contains("unplugged"));
}

TEST_F(SimRadioTest, ControlRejectsBadInput)
{
    SimHarness::Radio r;
    r.name = "radio1";
    ASSERT_TRUE(StartRadio(r));
    EXPECT_TRUE(sim.Control("unplug nobody").startsWith("error"));
    EXPECT_TRUE(sim.Control("set radio1 baud=230400").startsWith("error")) << "TQ6620 has no 230400";
    EXPECT_TRUE(sim.Control("set radio1 loss=150").startsWith("error"));
    EXPECT_TRUE(sim.Control("frobnicate").startsWith("error"));
    // After four refused commands the simulator must still be running and answering.
    EXPECT_EQ(sim.Image("radio1").size(), 256);

    SimHarness other;
    SimHarness::Radio bad;
    // The name becomes part of the path DIR/NAME, so this one would put the link outside the
    // folder. A second harness is used because the start has to fail.
    bad.name = "../escape";
    QString error;
    EXPECT_FALSE(other.Start({bad}, {"--no-timing"}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SimRadioTest, StartsFromAProfile)
{
    // Stays in scope to the end of the test, since the copy reads its profile from this harness's
    // image folder.
    SimHarness first;
    SimHarness::Radio r;
    r.name = "src";
    r.model = "HJ7750";
    r.role = "server";
    ASSERT_TRUE(first.Start({r}));
    const QByteArray image = first.Image("src");
    const QString profile = first.ImageDir() + "/src.prf";
    ASSERT_TRUE(QFile::exists(profile));

    SimHarness::Radio copy;
    copy.name = "copy";
    copy.model = "HJ7750";
    copy.extra << "profile=" + profile;
    // The profile's own settings win unless keys are given after it: here only
    // the defaults of the harness (baud 115200, no parity, client) are applied.
    ASSERT_TRUE(StartRadio(copy));
    QByteArray expected = image;
    // Role client is 0x02, where the profile had a server. All other bytes must match, including
    // the MAC, although the default address depends on the radio's name.
    expected[0x41] = 0x02;
    EXPECT_EQ(sim.Image("copy").toHex(), expected.toHex());
}

// Without XDG_RUNTIME_DIR the default folder lies in the shared /tmp, where another user
// could have made it first: a folder that is not this user's alone is refused, with its name.
TEST(RuntimeFolder, SharedDefaultFolderMustBePrivateAndOwn)
{
    const QString folder = QStringLiteral("/tmp/mirelsim-%1").arg(::getuid());
    // Skips instead of clearing the folder, which a running simulator may be using. The second
    // check is needed because exists() follows links and is false for one that points nowhere.
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink())
        GTEST_SKIP() << folder.toStdString() << " is in use on this machine";
    struct Case
    {
        const char *what;
        mode_t mode;
        bool otherOwner;
        bool link;
    };
    const Case cases[] = {
        {"readable by all", 0755, false, false},
        {"group may enter", 0750, false, false},
        {"another user's", 0700, true, false},
        {"a link", 0700, false, true},
    };
    // Target of the link case; it must still be empty afterwards, which shows that nothing was
    // written through the link.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    for (const Case &c : cases) {
        if (c.otherOwner && ::geteuid() != 0)
            continue; // only root can give a folder away
        if (c.link) {
            ASSERT_TRUE(QFile::link(elsewhere.path(), folder)) << c.what;
        } else {
            ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), c.mode), 0) << c.what;
            // mkdir's mode is reduced by the umask: under 077, 0755 would become 0700, a private
            // folder the simulator accepts. chmod sets the exact mode.
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0) << c.what;
            if (c.otherOwner) {
                ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0) << c.what;
            }
        }
        QProcess sim;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without the variable and without --dir the program falls back to the folder in /tmp.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        sim.setProcessEnvironment(env);
        sim.start(SimHarness::ProgramPath(), {"--no-timing", "--radio", "r1:WN318"});
        // A simulator that accepts the folder keeps running, so a timeout is the sign of failure.
        // It is then killed and waited for before the next case.
        const bool ended = sim.waitForFinished(20000);
        if (!ended) {
            sim.kill();
            sim.waitForFinished();
        }
        const QString err = QString::fromLocal8Bit(sim.readAllStandardError());
        // Cleans up before the checks, because a failing ASSERT leaves the test at once and a
        // folder left behind would make later runs skip. Removing the link leaves its target
        // alone.
        if (c.link)
            QFile::remove(folder);
        else
            QDir(folder).removeRecursively();
        ASSERT_TRUE(ended) << c.what << ": mirelsim took the folder";
        EXPECT_NE(sim.exitCode(), 0) << c.what;
        EXPECT_TRUE(err.contains(folder)) << c.what << ": " << err.toStdString();
        EXPECT_TRUE(err.contains("refusing")) << c.what << ": " << err.toStdString();
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << c.what << ": written through the link";
    }
}

} // namespace
