// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueryTestSupport.h"

#include "Device.h"
#include "LineSettingsMemory.h"
#include "Preferences.h"
#include "QueryDevice.h"
#include "SimHarness.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Setting = std::pair<int, QSerialPort::Parity>;

// ---- the file ----

TEST(LineSettingsMemoryFile, RemembersOneEntryPerPortAndReplacesIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/LineSettings.txt";
    {
        // The object lives in its own block, so what is recalled later has to come from the file.
        LineSettingsMemory memory(path);
        memory.Remember("/dev/ttyUSB0", {char(0x00), char(0x1A), char(0xFF)}, 9600, false);
        memory.Remember("/dev/ttyUSB1", {}, 1200, true);
        // MAC, rate and parity all differ from the first call for this port, so a partly replaced
        // entry would be noticed.
        memory.Remember("/dev/ttyUSB0", {char(0x00), char(0x1A), char(0xFE)}, 57600, true);
    }
    // A new object reads what the first one wrote.
    LineSettingsMemory again(path);
    const LineSettingsMemory::Entry usb0 = again.Recall("/dev/ttyUSB0");
    // The MAC is kept as upper-case hex without separators, leading zeros included: 00 1A FE
    // becomes "001AFE".
    EXPECT_EQ(usb0.mac, "001AFE");
    EXPECT_EQ(usb0.baud, 57600);
    EXPECT_TRUE(usb0.markParity);
    const LineSettingsMemory::Entry usb1 = again.Recall("/dev/ttyUSB1");
    EXPECT_EQ(usb1.baud, 1200);
    EXPECT_TRUE(usb1.markParity);
    EXPECT_FALSE(again.Recall("/dev/ttyUSB2").Valid());
    // This name is the beginning of two stored names; a port must match as a whole.
    EXPECT_FALSE(again.Recall("/dev/ttyUSB").Valid());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Three calls for two ports leave two lines, since a repeated port replaces its line instead
    // of adding one.
    EXPECT_EQ(file.readAll().count('\n'), 2);
}

// One file content and what becomes of it. A good line has four fields separated by tabs: port,
// MAC in hex, rate, and "none" or "mark".
struct DamagedCase
{
    const char *name;
    const char *text;
    int baud; // what /dev/ttyS1 recalls; 0: nothing
};

class LineSettingsMemoryDamaged : public ::testing::TestWithParam<DamagedCase>
{};

TEST_P(LineSettingsMemoryDamaged, BadLinesAreSkippedAndGoodOnesKept)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/LineSettings.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().text);
    // Closing writes out the buffered text before the memory reads the file.
    file.close();
    LineSettingsMemory memory(path);
    EXPECT_EQ(memory.Recall("/dev/ttyS1").baud, GetParam().baud);
    // Remembering rewrites the file with the good lines only, and the new entry.
    memory.Remember("/dev/ttyS2", {}, 4800, false);
    // Checked a second time because Remember has rewritten the file: a good line must survive
    // that, and a bad one must not turn into an entry.
    EXPECT_EQ(memory.Recall("/dev/ttyS1").baud, GetParam().baud);
    EXPECT_EQ(memory.Recall("/dev/ttyS2").baud, 4800);
}

// The names become part of the test names, where googletest accepts no spaces or punctuation.
// "NegativeBaud" is a valid number that is refused all the same. "MissingField" lacks the MAC,
// which moves the other fields one place to the left. "CutShort" ends in the middle of the rate,
// with no parity and no newline.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineSettingsMemoryDamaged,
    ::testing::Values(DamagedCase{"Good", "/dev/ttyS1\tAB\t2400\tnone\n", 2400},
                      DamagedCase{"GoodAfterGarbage", "garbage\n\n/dev/ttyS1\tAB\t2400\tmark\n", 2400},
                      DamagedCase{"BaudNotANumber", "/dev/ttyS1\tAB\tfast\tnone\n", 0},
                      DamagedCase{"NegativeBaud", "/dev/ttyS1\tAB\t-9600\tnone\n", 0},
                      DamagedCase{"UnknownParity", "/dev/ttyS1\tAB\t9600\todd\n", 0},
                      DamagedCase{"MissingField", "/dev/ttyS1\t9600\tnone\n", 0},
                      DamagedCase{"CutShort", "/dev/ttyS1\tAB\t96", 0}),
    [](const ::testing::TestParamInfo<DamagedCase> &info) { return std::string(info.param.name); });

// Tab separates the fields and newline the entries, so a port name holding either one could not be
// read back. Such a name is refused without an error, and the next good name is still stored.
TEST(LineSettingsMemoryFile, PortNamesThatWouldBreakTheFormatAreNotRemembered)
{
    QTemporaryDir dir;
    LineSettingsMemory memory(dir.path() + "/LineSettings.txt");
    memory.Remember("/tmp/odd\tname", {}, 9600, false);
    memory.Remember("/tmp/odd\nname", {}, 9600, false);
    memory.Remember("/tmp/plain", {}, 9600, false);
    EXPECT_FALSE(memory.Recall("/tmp/odd\tname").Valid());
    EXPECT_FALSE(memory.Recall("/tmp/odd\nname").Valid());
    // This is what a reader would take for the port if one of the two odd names had been written
    // and then split at its tab or newline.
    EXPECT_FALSE(memory.Recall("/tmp/odd").Valid());
    EXPECT_EQ(memory.Recall("/tmp/plain").baud, 9600);
}

// Something other than a small regular file where the memory is kept: a FIFO nobody writes
// to (opening it for reading would wait for a writer for ever) or a huge file.
enum class Oddity { fifo, hugeFile };

class LineSettingsMemoryOddFile : public ::testing::TestWithParam<Oddity>
{
protected:
    // Puts the odd file at `path` before the test creates its LineSettingsMemory. A failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.path() + "/LineSettings.txt";
        if (GetParam() == Oddity::fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            // Sparse: a gigabyte that takes no room on the disk.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(qint64(1) << 30));
        }
    }

    // Runs `call` on its own thread; a call blocked on the file is released by a writer
    // opening the FIFO, so that the test fails instead of hanging.
    template <typename Call>
    bool ReturnsWithoutBlocking(Call call)
    {
        // The async policy forces a separate thread. A deferred call would not start until the
        // result was asked for, and the timed wait could never report it as ready.
        auto done = std::async(std::launch::async, call);
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
            // Rethrows in the test's thread whatever the call threw.
            done.get();
            return true;
        }
        if (GetParam() == Oddity::fifo) {
            // With O_NONBLOCK the open returns at once, failing if nobody has the FIFO open for
            // reading, so the release cannot hang in turn. Opening and closing the write end lets
            // a waiting reader go on and see the end of the file.
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        // The call uses the caller's variables by reference, so it has to be over before this
        // function returns. A slow call on the huge file is not interrupted, just waited for.
        done.wait();
        return false;
    }

    QTemporaryDir dir;
    QString path;
};

TEST_P(LineSettingsMemoryOddFile, IsIgnoredWithoutBlockingAndLeftAlone)
{
    LineSettingsMemory memory(path);
    LineSettingsMemory::Entry recalled;
    // `recalled` is written on the other thread. Reading it afterwards is sound because the helper
    // returns after that thread's result is ready.
    EXPECT_TRUE(ReturnsWithoutBlocking([&] { recalled = memory.Recall("/dev/ttyS1"); }));
    EXPECT_FALSE(recalled.Valid());
    EXPECT_TRUE(ReturnsWithoutBlocking([&] { memory.Remember("/dev/ttyS1", {char(0x01)}, 9600, false); }));
    // The refused entry must not live on in the object either, although Remember returned
    // normally.
    EXPECT_FALSE(memory.Recall("/dev/ttyS1").Valid());

    // What was there is still there: the memory never replaces a file it could not read.
    const QFileInfo info(path);
    if (GetParam() == Oddity::fifo) {
        struct stat st
        {};
        // lstat looks at the directory entry without opening it, so this check cannot block on the
        // FIFO.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    } else {
        EXPECT_TRUE(info.isFile());
        // Rewriting the file with a single entry would have left it with a few dozen bytes.
        EXPECT_EQ(info.size(), qint64(1) << 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LineSettingsMemoryOddFile, ::testing::Values(Oddity::fifo, Oddity::hugeFile),
                         [](const ::testing::TestParamInfo<Oddity> &info) {
                             return std::string(info.param == Oddity::fifo ? "Fifo" : "HugeFile");
                         });

TEST(LineSettingsMemoryFile, LinesEndedByCarriageReturnsAreRead)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/LineSettings.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The carriage return must not stay attached to the parity word, or "mark" would be unknown
    // and the line skipped. The second line also shows that an empty MAC field is accepted.
    file.write("/dev/ttyS1\tAB\t2400\tmark\r\n/dev/ttyS2\t\t4800\tnone\r\n");
    file.close();
    LineSettingsMemory memory(path);
    EXPECT_EQ(memory.Recall("/dev/ttyS1").baud, 2400);
    EXPECT_TRUE(memory.Recall("/dev/ttyS1").markParity);
    EXPECT_EQ(memory.Recall("/dev/ttyS2").baud, 4800);
}

// ---- searches ----

// The settings a query tried, in order, until it found its radio or began a reset attempt.
struct Walk
{
    std::vector<Setting> tried;
    int found = 0;
    int resets = 0;
};

// Connects the recorder to the query's signals. It has to be called before Aim, or the first
// setting tried could be missed from `tried`.
void Follow(QueryDevice &query, Walk &walk)
{
    QObject::connect(&query, &QueryDevice::PortStatusSignal,
                     [&walk](int, const SerialSettings &s) { walk.tried.emplace_back(s.Baud(), s.Parity()); });
    QObject::connect(&query, &QueryDevice::DeviceFound,
                     [&walk](int, std::string, std::ostringstream &, std::chrono::milliseconds) { ++walk.found; });
    QObject::connect(
        &query,
        QOverload<int, std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
            &QueryDevice::DeviceReset),
        [&walk](int, std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds) {
            ++walk.resets;
        });
}

void Aim(QueryDevice &query, const QString &port)
{
    query.StartStopwatch();
    query.ChangeSettings(port.toStdString());
    query.StartQueryDevice();
}

// Runs searches against a simulated radio. The preference, the error list and the line settings
// memory are shared by all tests in the program, so SetUp puts the first two into a known state.
class RememberedSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::Instance().RememberLineSettings(true);
        QueryTestApp::errors.clear();
    }
    // Switches the memory on again even when a test that turned it off stopped at a failed
    // assertion.
    void TearDown() override { Preferences::Instance().RememberLineSettings(true); }

    // A failed assertion leaves just this helper, with `port` still empty. Callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE so that they stop as well.
    void StartRadio(int baud, bool parity, const QStringList &extra = {})
    {
        SimHarness::Radio radio;
        radio.name = "r1";
        radio.baud = baud;
        radio.parity = parity;
        radio.extra = extra;
        QString why;
        ASSERT_TRUE(sim.Start({radio}, {"--no-timing"}, &why)) << why.toStdString();
        port = sim.PortPath("r1");
    }

    // The usual walk: every rate plain, then every rate with mark parity.
    static std::vector<Setting> UsualWalk(const QueryDevice &query)
    {
        std::vector<Setting> walk;
        for (QSerialPort::Parity parity : {QSerialPort::NoParity, QSerialPort::MarkParity}) {
            // A queue can be read only by emptying it; this one belongs to the loop, so the
            // device's list stays as it is for the second parity.
            std::queue<int> bauds = query.DevicePtr()->BaudList();
            for (; !bauds.empty(); bauds.pop())
                walk.emplace_back(bauds.front(), parity);
        }
        return walk;
    }

    SimHarness sim;
    QString port;
};

TEST_F(RememberedSearch, RadioFoundOnceIsFoundAtOnceTheNextTime)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio(1200, true));
    {
        // The first query is destroyed at the end of this block, before the second one uses the
        // same port.
        QueryDevice first(__FILE__, __LINE__);
        Walk walk;
        Follow(first, walk);
        Aim(first, port);
        ASSERT_TRUE(WaitUntil([&] { return walk.found > 0; })) << "tried " << walk.tried.size();
        // Nothing was remembered yet: the radio's setting is the last of both walks.
        EXPECT_EQ(walk.tried.size(), 16u);
    }
    const LineSettingsMemory::Entry entry = LineSettingsMemory::Instance().Recall(port.toStdString());
    EXPECT_EQ(entry.baud, 1200);
    EXPECT_TRUE(entry.markParity);
    // Six MAC bytes as two hex digits each, so the search stored the address it read from the
    // radio.
    EXPECT_EQ(entry.mac.size(), 12u);

    QueryDevice second(__FILE__, __LINE__);
    Walk walk;
    Follow(second, walk);
    Aim(second, port);
    ASSERT_TRUE(WaitUntil([&] { return walk.found > 0; })) << "tried " << walk.tried.size();
    // One setting tried in all. The second query is a new object, so it knows the setting from the
    // shared memory and not from the first search.
    EXPECT_EQ(walk.tried, (std::vector<Setting>{{1200, QSerialPort::MarkParity}}));
    EXPECT_EQ(second.FoundSettings().Parity(), QSerialPort::MarkParity);
    EXPECT_TRUE(QueryTestApp::errors.empty());
}

struct ChangedCase
{
    const char *name;
    Setting remembered;
    Setting actual;
};

// RememberedSearch is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RememberedSearchChanged : public RememberedSearch, public ::testing::WithParamInterface<ChangedCase>
{};

TEST_P(RememberedSearchChanged, RadioWhoseSettingsChangedIsFoundAfterOneExtraMiss)
{
    const ChangedCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartRadio(c.actual.first, c.actual.second == QSerialPort::MarkParity));
    // Replaces whatever an earlier test may have left for this port, with an empty MAC.
    LineSettingsMemory::Instance().Remember(port.toStdString(), {}, c.remembered.first,
                                            c.remembered.second == QSerialPort::MarkParity);
    QueryDevice query(__FILE__, __LINE__);
    Walk walk;
    Follow(query, walk);
    Aim(query, port);
    ASSERT_TRUE(WaitUntil([&] { return walk.found > 0; })) << "tried " << walk.tried.size();

    // The remembered setting first, then the usual walk without it, up to the radio's.
    std::vector<Setting> expected{c.remembered};
    // For "ParityOn" the list starts with 38400 plain, goes on with the seven other plain rates,
    // and ends at 38400 with mark parity. For "ParityOff" the search ends among the plain rates,
    // before the point where the remembered setting would have been skipped.
    for (const Setting &s : UsualWalk(query)) {
        if (s == c.remembered)
            continue;
        expected.push_back(s);
        if (s == c.actual)
            break;
    }
    EXPECT_EQ(walk.tried, expected);
    // The successful search has overwritten the outdated entry, so the next search would start
    // with the right setting.
    const LineSettingsMemory::Entry entry = LineSettingsMemory::Instance().Recall(port.toStdString());
    EXPECT_EQ(entry.baud, c.actual.first);
    EXPECT_EQ(entry.markParity, c.actual.second == QSerialPort::MarkParity);
    EXPECT_TRUE(QueryTestApp::errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RememberedSearchChanged,
    ::testing::Values(ChangedCase{"RateChanged", {1200, QSerialPort::MarkParity}, {9600, QSerialPort::NoParity}},
                      ChangedCase{"ParityOff", {57600, QSerialPort::MarkParity}, {57600, QSerialPort::NoParity}},
                      ChangedCase{"ParityOn", {38400, QSerialPort::NoParity}, {38400, QSerialPort::MarkParity}}),
    [](const ::testing::TestParamInfo<ChangedCase> &info) { return std::string(info.param.name); });

TEST_F(RememberedSearch, SilentPortIsWalkedOverEverySettingOnceBeforeTheResetAttempt)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio(115200, false, {"silent=on"}));
    LineSettingsMemory::Instance().Remember(port.toStdString(), {}, 19200, true);
    QueryDevice query(__FILE__, __LINE__);
    Walk walk;
    Follow(query, walk);
    Aim(query, port);
    ASSERT_TRUE(WaitUntil([&] { return walk.resets > 0; })) << "tried " << walk.tried.size();
    ASSERT_EQ(walk.tried.size(), 16u);
    EXPECT_EQ(walk.tried.front(), (Setting{19200, QSerialPort::MarkParity}));
    // The set drops repeats. Sixteen tries that make up the same set as the 16 usual settings mean
    // that each was tried exactly once, the remembered one included.
    const std::set<Setting> distinct(walk.tried.begin(), walk.tried.end());
    const std::vector<Setting> usual = UsualWalk(query);
    EXPECT_EQ(distinct, std::set<Setting>(usual.begin(), usual.end()));
}

TEST_F(RememberedSearch, MemoryOffSearchesInTheUsualOrderAndStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio(9600, false));
    // Stored while the preference is still on. The rate differs from the radio's, so both using
    // the entry and overwriting it would show.
    LineSettingsMemory::Instance().Remember(port.toStdString(), {}, 2400, false);
    Preferences::Instance().RememberLineSettings(false);
    QueryDevice query(__FILE__, __LINE__);
    Walk walk;
    Follow(query, walk);
    Aim(query, port);
    ASSERT_TRUE(WaitUntil([&] { return walk.found > 0; })) << "tried " << walk.tried.size();
    const std::vector<Setting> usual = UsualWalk(query);
    const auto at = std::find(usual.begin(), usual.end(), Setting{9600, QSerialPort::NoParity});
    // The end of a range is exclusive, so `at + 1` makes the setting that found the radio the last
    // one expected.
    EXPECT_EQ(walk.tried, std::vector<Setting>(usual.begin(), at + 1));
    Preferences::Instance().RememberLineSettings(true);
    // The old entry is still there: nothing was written while the memory was off.
    EXPECT_EQ(LineSettingsMemory::Instance().Recall(port.toStdString()).baud, 2400);
}

} // namespace

QUERY_TEST_MAIN()
