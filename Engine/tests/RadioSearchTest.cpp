// SPDX-License-Identifier: GPL-3.0-or-later
// The search session over simulated radios: which ports a search covers, the outcome
// of every port, and a search that always ends.
#include <tunewright/engine/RadioSearch.h>
#include "EngineTestSupport.h"

#include "Device.h"
#include <tunewright/engine/DevicesFound.h>
#include "ErrorType.h"
#include "LoggerTS.h"
#include <tunewright/engine/PortProblem.h>
#include "Preferences.h"
#include <tunewright/engine/SearchManager.h>
#include "SimHarness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace {

// Everything one session announced.
struct SessionRecord
{
    // One list of ports for each Started signal.
    std::vector<QList<QString>> started;
    // Results of every search in one row, not divided by search; use finished to tell searches
    // apart.
    std::vector<RadioSearch::PortResult> ended;
    // One list for each Ended signal, so its size is the number of searches that have ended.
    // RunToEnd waits for it to grow.
    std::vector<QList<RadioSearch::PortResult>> finished;

    // Call this before Start, or early signals are missed. The lambdas keep a pointer to this
    // record, so it must not be moved while the search can still signal.
    void Watch(RadioSearch &search)
    {
        QObject::connect(&search, &RadioSearch::Started, [this](QList<QString> ports) { started.push_back(ports); });
        QObject::connect(&search, &RadioSearch::PortEnded,
                         [this](RadioSearch::PortResult result) { ended.push_back(result); });
        QObject::connect(&search, &RadioSearch::Ended,
                         [this](QList<RadioSearch::PortResult> results) { finished.push_back(results); });
    }
};

// Empty when the port has no result.
std::optional<RadioSearch::PortOutcome> OutcomeOf(const QList<RadioSearch::PortResult> &results, const QString &port)
{
    // A port without a result gives nullopt, which equals no outcome, so a comparison in a test
    // fails instead of passing by accident.
    for (const RadioSearch::PortResult &result : results) {
        if (result.port == port)
            return result.outcome;
    }
    return std::nullopt;
}

class RadioSearchTest : public ::testing::Test
{
protected:
    // Starts the simulator first, then asks for the path of each radio's port and limits the
    // search to those paths through the preferences.
    void Start(const QList<SimHarness::Radio> &radios)
    {
        QString why;
        ASSERT_TRUE(sim.Start(radios, {}, &why)) << why.toStdString();
        QStringList extra;
        for (const SimHarness::Radio &radio : radios)
            extra << sim.PortPath(radio.name);
        Preferences::Instance().ExtraPorts(extra);
        // Only the simulated radios: the machine's own ports stay closed.
        QStringList others = SerialSettings::AvailableSerialPorts();
        // A simulated port that also shows up in the machine's list must not end up ignored, so
        // each one is taken out before the list is stored.
        for (const QString &port : extra)
            others.removeAll(port);
        Preferences::Instance().IgnoredPorts(others);
        // Left-over errors would make RunToEnd return at once and TearDown fail, so each test
        // starts with none.
        EngineTestApp::errors.clear();
        manager.Trace(false);
    }

    // Call it after Start: the count is taken here, so only an end that arrives later, while
    // waiting, is seen. Counting growth instead of checking for a non-empty list lets one record
    // serve several searches. An engine error also ends the wait with true; TearDown then reports
    // it.
    bool RunToEnd(RadioSearch &, SessionRecord &rec, int timeoutMs = 120000)
    {
        const size_t before = rec.finished.size();
        return WaitUntil([&] { return rec.finished.size() > before || !EngineTestApp::errors.empty(); }, timeoutMs);
    }

    void TearDown() override
    {
        // The message is only built when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(EngineTestApp::errors.empty()) << EngineTestApp::errors.front();
        // The preferences are one shared instance; without this the next test would inherit this
        // test's ports.
        Preferences::Instance().IgnoredPorts({});
        Preferences::Instance().ExtraPorts({});
    }

    // Members are destroyed in reverse order, after the test body's own search: the list and the
    // manager go first and the simulator last, so the simulated ports outlast their users.
    SimHarness sim;
    SearchManager manager;
    DevicesFound found;
};

TEST_F(RadioSearchTest, RadioPluggedInAfterTheSessionWasMadeIsFoundByTheNextSearch)
{
    // The second radio is known to the simulator, and its path is among the extra ports, but it
    // starts out unplugged.
    Start({MakeRadio("radio1"), MakeRadio("radio3", "WN318", 9600, {"plugged=no"})});
    const QString one = sim.PortPath("radio1");
    const QString three = sim.PortPath("radio3");
    RadioSearch search(&manager, &found);
    SessionRecord rec;
    rec.Watch(search);

    // Without arguments the search picks its ports itself, each time it starts. Here that must
    // leave out the unplugged radio3.
    search.Start();
    ASSERT_TRUE(RunToEnd(search, rec));
    ASSERT_EQ(rec.started.size(), 1u);
    EXPECT_EQ(rec.started[0], QList<QString>{one});
    EXPECT_EQ(found.Ports(), QList<QString>{one});

    ASSERT_TRUE(sim.Control("plug radio3").startsWith("ok"));
    search.Start();
    ASSERT_TRUE(RunToEnd(search, rec));
    ASSERT_EQ(rec.finished.size(), 2u);
    // The counts belong to the latest search: 2, not the 3 that adding the first search's single
    // port would give.
    EXPECT_EQ(search.Total(), 2);
    EXPECT_EQ(search.FoundCount(), 2);
    EXPECT_EQ(OutcomeOf(rec.finished[1], three), RadioSearch::PortOutcome::Found);
    ASSERT_TRUE(found.Contains(three));
    // Family and line rate show that the new radio itself was read at its own settings, not just
    // that its port was listed.
    EXPECT_EQ(found.Entry(three).device->Family(), "WN318");
    EXPECT_EQ(found.Entry(three).device->SerialSets().Baud(), 9600);
}

TEST_F(RadioSearchTest, PortUnpluggedBetweenTwoSearchesHasItsOwnOutcome)
{
    Start({MakeRadio("radio1"), MakeRadio("radio2", "TQ6680", 57600)});
    const QList<QString> ports{sim.PortPath("radio1"), sim.PortPath("radio2")};
    RadioSearch search(&manager, &found);
    SessionRecord rec;
    rec.Watch(search);

    search.Start(ports);
    ASSERT_TRUE(RunToEnd(search, rec));
    EXPECT_EQ(search.FoundCount(), 2);
    EXPECT_EQ(found.Count(), 2);

    ASSERT_TRUE(sim.Control("unplug radio2").startsWith("ok"));
    // The same two ports are named again, although one is gone. A port asked for by name must
    // still get a result, so it is reported as missing and not left out.
    search.Start(ports);
    ASSERT_TRUE(RunToEnd(search, rec));
    ASSERT_EQ(rec.finished.size(), 2u);
    EXPECT_EQ(OutcomeOf(rec.finished[1], ports[0]), RadioSearch::PortOutcome::Found);
    EXPECT_EQ(OutcomeOf(rec.finished[1], ports[1]), RadioSearch::PortOutcome::Missing);
    EXPECT_FALSE(search.Result(ports[1]).text.isEmpty());
    // The radio that went away is no longer offered.
    EXPECT_EQ(found.Ports(), QList<QString>{ports[0]});
}

TEST_F(RadioSearchTest, CancelledSearchEndsAtOnceAndTheNextOneEndsNormally)
{
    // The silent radio keeps the search busy long enough for it to be cancelled midway.
    Start({MakeRadio("mute", "TQ6620", 115200, {"silent=on"}), MakeRadio("radio1")});
    const QList<QString> ports{sim.PortPath("mute"), sim.PortPath("radio1")};
    RadioSearch search(&manager, &found);
    SessionRecord rec;
    rec.Watch(search);
    int opened = 0;
    QObject::connect(&search, &RadioSearch::PortOpened, [&](SerialSettings) { ++opened; });

    search.Start(ports);
    // Cancelling only after a port was opened makes sure that a contact is really cut short, not a
    // search that has yet to begin.
    ASSERT_TRUE(WaitUntil([&] { return opened > 0; }, 30000));
    search.Cancel();
    // There is no wait between Cancel and this check: the end must have been announced by the time
    // Cancel returns.
    ASSERT_EQ(rec.finished.size(), 1u);
    EXPECT_FALSE(search.Running());
    EXPECT_EQ(OutcomeOf(rec.finished[0], ports[0]), RadioSearch::PortOutcome::Cancelled);
    // Ports are contacted together: on a loaded machine radio1 may already have answered.
    const std::optional<RadioSearch::PortOutcome> second = OutcomeOf(rec.finished[0], ports[1]);
    EXPECT_TRUE(second == RadioSearch::PortOutcome::Cancelled || second == RadioSearch::PortOutcome::Found);

    // Both ports again: the walk cut short starts afresh, and the search ends once.
    search.Start(ports);
    ASSERT_TRUE(RunToEnd(search, rec));
    ASSERT_EQ(rec.finished.size(), 2u);
    EXPECT_EQ(OutcomeOf(rec.finished[1], ports[0]), RadioSearch::PortOutcome::NotFound);
    EXPECT_EQ(OutcomeOf(rec.finished[1], ports[1]), RadioSearch::PortOutcome::Found);
    // No late end from the cancelled search.
    WaitUntil([] { return false; }, 300);
    // The condition above never holds, so the wait lasts its full 300 ms, time enough for a stray
    // second end to arrive and push the count to 3.
    EXPECT_EQ(rec.finished.size(), 2u);

    // And once more, cut short again: the silent port is opened again.
    const int before = opened;
    search.Start(ports);
    ASSERT_TRUE(WaitUntil([&] { return opened > before; }, 30000));
    search.Cancel();
    // One end for the first cancelled search, one for the full search and one for this cancelled
    // one: 1 + 1 + 1 = 3, again without waiting.
    EXPECT_EQ(rec.finished.size(), 3u);
}

TEST_F(RadioSearchTest, TwoRadiosAndASilentPortEndWithTheRightCounts)
{
    // Three different line rates or answers in one search: two radios that reply and one that
    // never does.
    Start({MakeRadio("alpha"), MakeRadio("beta", "WN318", 9600), MakeRadio("mute", "TQ6620", 115200, {"silent=on"})});
    const QList<QString> ports{sim.PortPath("alpha"), sim.PortPath("beta"), sim.PortPath("mute")};
    RadioSearch search(&manager, &found);
    SessionRecord rec;
    rec.Watch(search);

    search.Start(ports);
    // Allows three minutes instead of the default two.
    ASSERT_TRUE(RunToEnd(search, rec, 180000));
    ASSERT_EQ(rec.finished.size(), 1u);
    EXPECT_EQ(search.Total(), 3);
    EXPECT_EQ(search.FoundCount(), 2);
    // Ended counts every port with a result, found or not, so it reaches the total of 3 while the
    // found count stays at 2.
    EXPECT_EQ(search.EndedCount(), 3);
    EXPECT_EQ(OutcomeOf(rec.finished[0], ports[2]), RadioSearch::PortOutcome::NotFound);
    EXPECT_EQ(search.Result(ports[2]).text, QString("No radio answered"));
    // Each port is announced exactly once; a repeated or lost signal would change this count.
    EXPECT_EQ(rec.ended.size(), 3u);
    EXPECT_EQ(found.Count(), 2);
    // Compares pointers, not contents: the search result and the list of found radios must share
    // one Device object, so a change made through one is seen through the other.
    EXPECT_EQ(search.Result(ports[1]).device.get(), found.Entry(ports[1]).device.get());
}

TEST_F(RadioSearchTest, PortAnsweringGarbageIsToldApartFromASilentOne)
{
    // Both radios have the same type and rate and neither can be identified; they differ only in
    // whether anything comes back on the line.
    Start({MakeRadio("mute", "TQ6620", 115200, {"silent=on"}), MakeRadio("noisy", "TQ6620", 115200, {"garbage=on"})});
    const QList<QString> ports{sim.PortPath("mute"), sim.PortPath("noisy")};
    RadioSearch search(&manager, &found);
    SessionRecord rec;
    rec.Watch(search);

    search.Start(ports);
    ASSERT_TRUE(RunToEnd(search, rec, 180000));
    EXPECT_EQ(search.FoundCount(), 0);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(OutcomeOf(rec.finished.back(), ports[0]), RadioSearch::PortOutcome::NotFound);
    EXPECT_EQ(search.Result(ports[0]).text, QString("No radio answered"));
    // Something is there: the technician is told so, not that the port is empty.
    EXPECT_EQ(OutcomeOf(rec.finished.back(), ports[1]), RadioSearch::PortOutcome::Garbled);
    // Only the start of the text is fixed here, so wording after it may change without breaking
    // the test.
    EXPECT_TRUE(search.Result(ports[1]).text.startsWith("Something answered, but not the way a radio does"))
        << search.Result(ports[1]).text.toStdString();
}

TEST_F(RadioSearchTest, PortWithoutARadioIsSearchedAfreshByEveryScan)
{
    Start({MakeRadio("mute", "TQ6620", 115200, {"silent=on"})});
    const QString port = sim.PortPath("mute");
    RadioSearch search(&manager, &found);
    SessionRecord rec;
    rec.Watch(search);
    int opened = 0;
    QObject::connect(&search, &RadioSearch::PortOpened, [&](SerialSettings) { ++opened; });

    for (int scan = 1; scan <= 2; ++scan) {
        // The counter runs on across both scans, so each scan is judged by the difference from
        // this starting value.
        const int before = opened;
        search.Start({port});
        ASSERT_TRUE(RunToEnd(search, rec)) << "scan " << scan << " opened " << opened - before;
        EXPECT_EQ(OutcomeOf(rec.finished.back(), port), RadioSearch::PortOutcome::NotFound) << "scan " << scan;
        // At least nine openings are needed in each scan. If the second scan reused what the first
        // one learned about the silent port, its difference would stay too small, even though the
        // outcome would still be NotFound.
        EXPECT_GT(opened - before, 8) << "scan " << scan;
    }
}

TEST_F(RadioSearchTest, SilentPortBeyondTheBoundEndsAsTimedOut)
{
    Start({MakeRadio("mute", "TQ6620", 115200, {"silent=on"})});
    const QString port = sim.PortPath("mute");
    RadioSearch search(&manager, &found);
    // Set before Start. With no such bound a silent port ends as NotFound in the tests above; 1500
    // ms stops the search before it gets that far.
    search.Timeout(1500);
    SessionRecord rec;
    rec.Watch(search);

    search.Start({port});
    ASSERT_TRUE(RunToEnd(search, rec, 30000));
    EXPECT_EQ(OutcomeOf(rec.finished[0], port), RadioSearch::PortOutcome::TimedOut);
    EXPECT_EQ(search.Result(port).text, QString("The search ran out of time"));
}

TEST_F(RadioSearchTest, PortHeldByAnotherProgramIsSaidToBeInUse)
{
    Start({MakeRadio("radio1")});
    const QString port = sim.PortPath("radio1");
    // Must stay open until the search has ended. It closes when it goes out of scope at the end of
    // the test.
    QSerialPort other(port);
    ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();
    RadioSearch search(&manager, &found);
    SessionRecord rec;
    rec.Watch(search);

    search.Start({port});
    ASSERT_TRUE(RunToEnd(search, rec, 60000));
    EXPECT_EQ(OutcomeOf(rec.finished[0], port), RadioSearch::PortOutcome::PortError);
    EXPECT_EQ(search.Result(port).text, QString("Port in use by another program"));
    EXPECT_EQ(found.Count(), 0);
}

// Paths that are no serial device are refused before anything is opened.
struct RefusedCase
{
    const char *name;
    // A function and not a path, because the table is built before any test runs, while the
    // temporary folder exists only inside the test.
    QString (*make)(const QTemporaryDir &dir);
    RadioSearch::PortOutcome outcome;
    // Only has to occur somewhere in the result's text, so a row may give just a part of it.
    const char *says;
};

QString Folder(const QTemporaryDir &dir)
{
    return dir.path();
}

QString PlainFile(const QTemporaryDir &dir)
{
    // Opening for writing creates the file. It is closed when this function returns but stays on
    // disk until the temporary folder is removed.
    QFile file(dir.filePath("notes.txt"));
    file.open(QIODevice::WriteOnly);
    return file.fileName();
}

QString Console(const QTemporaryDir &)
{
    // On Unix this names the controlling terminal of the process itself.
    return "/dev/tty";
}

QString NullDevice(const QTemporaryDir &)
{
    return "/dev/null";
}

QString Nowhere(const QTemporaryDir &dir)
{
    // The folder is new and nothing is put into it, so the path cannot exist.
    return dir.filePath("no-such-port");
}

// Does without the simulator and the fixture above: each test makes its own manager and list, and
// names its port directly, so no preferences need setting.
class RefusedPortTest : public ::testing::TestWithParam<RefusedCase>
{};

TEST_P(RefusedPortTest, EndsAtOnceWithTheReason)
{
    QTemporaryDir dir;
    const QString port = GetParam().make(dir);
    SearchManager manager;
    manager.Trace(false);
    DevicesFound found;
    RadioSearch search(&manager, &found);
    SessionRecord rec;
    rec.Watch(search);

    search.Start({port});
    // Decided before any port is opened: the result is there before the event loop runs.
    EXPECT_EQ(search.Result(port).outcome, GetParam().outcome);
    EXPECT_TRUE(search.Result(port).text.contains(GetParam().says)) << search.Result(port).text.toStdString();
    // No query was made for the port, which confirms that it was turned down before any attempt to
    // talk to it.
    EXPECT_TRUE(manager.Queries().isEmpty());
    // The result is readable straight after Start, but the Ended signal may come later. Checking
    // for a non-empty list accepts both an end announced during Start and one that follows.
    ASSERT_TRUE(WaitUntil([&] { return !rec.finished.empty(); }, 5000));
    EXPECT_FALSE(search.Running());
}

// The null device is checked only for the opening words that all refusals share, while the other
// refused paths must also say what they are. A path that does not exist counts as Missing, not
// Refused.
INSTANTIATE_TEST_SUITE_P(
    RadioSearch, RefusedPortTest,
    ::testing::Values(
        RefusedCase{"Folder", Folder, RadioSearch::PortOutcome::Refused, "Not a serial port: a folder"},
        RefusedCase{"PlainFile", PlainFile, RadioSearch::PortOutcome::Refused, "Not a serial port: a plain file"},
        RefusedCase{"Console", Console, RadioSearch::PortOutcome::Refused, "Not a serial port: a console terminal"},
        RefusedCase{"NullDevice", NullDevice, RadioSearch::PortOutcome::Refused, "Not a serial port"},
        RefusedCase{"Missing", Nowhere, RadioSearch::PortOutcome::Missing, "No such port"}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST(PortProblem, PseudoTerminalsAndTheMachinesSerialPortsAreAccepted)
{
    SimHarness sim;
    QString why;
    ASSERT_TRUE(sim.Start({MakeRadio("radio1")}, {}, &why)) << why.toStdString();
    // An empty text means that the port is accepted; a refusal would carry its reason.
    EXPECT_EQ(PortProblem::Refusal(sim.PortPath("radio1")), QString());
    // These are bare names as Qt reports them, not paths. On a machine without serial ports the
    // loop has nothing to check.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        EXPECT_EQ(PortProblem::Refusal(info.portName()), QString()) << info.portName().toStdString();
}

struct TextCase
{
    QSerialPort::SerialPortError error;
    const char *text;
};

class PortErrorTextTest : public ::testing::TestWithParam<TextCase>
{};

TEST_P(PortErrorTextTest, NamesWhatToDo)
{
    // The texts hold dashes outside ASCII, so they must be read as UTF-8 to compare equal.
    EXPECT_EQ(PortProblem::Describe("/dev/ttyUSB0", GetParam().error), QString::fromUtf8(GetParam().text));
}

// PermissionError is left out because its text depends on whether the user may open the port; the
// tests below cover both answers. No naming function is given, so GoogleTest numbers the cases
// from 0 to 6.
INSTANTIATE_TEST_SUITE_P(
    PortProblem, PortErrorTextTest,
    ::testing::Values(TextCase{QSerialPort::NoError, ""},
                      TextCase{QSerialPort::DeviceNotFoundError, "Port not found — was the adapter unplugged?"},
                      TextCase{QSerialPort::OpenError, "Port in use by another program"},
                      TextCase{QSerialPort::ResourceError, "Port stopped working — was the adapter unplugged?"},
                      TextCase{QSerialPort::UnsupportedOperationError, "Not a serial port"},
                      TextCase{QSerialPort::FramingError, "Garbled data on the line — check the cable"},
                      TextCase{QSerialPort::UnknownError, "The port reported an unexpected error"}));

TEST(PortProblem, PermissionErrorOnAPortWeMayNotOpenGivesTheGroupHint)
{
    // Root passes file permission checks, so the locked file below would still count as one it may
    // open.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may open every port";
    QTemporaryDir dir;
    QFile file(dir.filePath("ttyLocked"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty set of flags takes away every read and write right, the owner's included.
    file.setPermissions(QFileDevice::Permissions());
    EXPECT_TRUE(PortProblem::LacksPermission(file.fileName(), QSerialPort::PermissionError));
    EXPECT_EQ(PortProblem::Describe(file.fileName(), QSerialPort::PermissionError),
              PortProblem::NoPermission(file.fileName()));
}

TEST(PortProblem, NoPermissionTextNamesThePortAndTheCommand)
{
    // The variable stays as written, for the user's shell to fill in.
    EXPECT_EQ(PortProblem::PermissionCommand(), QString("sudo adduser $USER dialout"));
    EXPECT_EQ(PortProblem::NoPermission("/dev/ttyUSB0"),
              QString::fromUtf8("No permission to open /dev/ttyUSB0 — add your user to the 'dialout' group "
                                "(sudo adduser $USER dialout) and log in again"));
}

TEST(PortProblem, OnlyAPermissionErrorOnAPortWeMayNotOpenIsALackOfPermission)
{
    QTemporaryDir dir;
    QFile mine(dir.filePath("ttyMine"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    // A port we may open that reports a permission error is held by another program.
    EXPECT_FALSE(PortProblem::LacksPermission(mine.fileName(), QSerialPort::PermissionError));
    EXPECT_EQ(PortProblem::Describe(mine.fileName(), QSerialPort::PermissionError),
              QString("Port in use by another program"));
    // Here the path cannot be opened either, yet the error is not a permission error, so the
    // answer must still be no: both conditions are needed.
    for (QSerialPort::SerialPortError error :
         {QSerialPort::NoError, QSerialPort::OpenError, QSerialPort::ResourceError})
        EXPECT_FALSE(PortProblem::LacksPermission("/nonexistent/ttyX", error)) << error;
}

// Users type bare device names meaning /dev: a file of that name in the working folder
// (planted or not) never takes the port's place; a name with a slash is a path from there.
TEST(PortProblem, PortNamesResolveBareNamesUnderDevAndPathsFromTheWorkingDirectory)
{
    QTemporaryDir dir;
    // Opening a file does not create its folder, so sim1 has to exist before sim1/r1 is made.
    QDir(dir.path()).mkpath("sim1");
    for (const char *name : {"sim1/r1", "ttyS0", "ttyUSB7"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    }
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Read back from the system instead of taken from dir.path(): when the temporary folder is
    // reached through a link, the two can be spelled differently, and the expected paths must
    // match the current directory.
    const QString here = QDir::currentPath();
    struct Case
    {
        const char *given;
        QString expected;
    };
    // The slash decides, not what exists: ttyS0 stays bare although a file of that name lies here,
    // while ./ttyS0 becomes a full path. Paths are also tidied, so sim1/../sim1/r1 ends as sim1/r1
    // under the current folder, and an empty name stays empty.
    const Case cases[] = {
        {"ttyS0", "ttyS0"}, // bare, though ./ttyS0 exists
        {"ttyUSB7", "ttyUSB7"},
        {"ttyACM3", "ttyACM3"}, // bare, nothing here
        {"./sim1/r1", here + "/sim1/r1"},
        {"sim1/r1", here + "/sim1/r1"},
        {"./ttyS0", here + "/ttyS0"},             // asked for by path
        {"sim2/missing", here + "/sim2/missing"}, // a path even when nothing is there yet
        {"sim1/../sim1/r1", here + "/sim1/r1"},
        {"/dev/ttyS0", "/dev/ttyS0"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PortProblem::ResolvePath(c.given), c.expected) << c.given;
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow. The loop uses EXPECT, so a failed row does not skip this.
    QDir::setCurrent(before);
}

// A bare name is there when /dev holds it, whatever lies in the working folder.
TEST(PortProblem, PortsExistUnderDevOrAtTheirPath)
{
    SimHarness sim;
    QString why;
    ASSERT_TRUE(sim.Start({MakeRadio("radio1")}, {}, &why)) << why.toStdString();
    QTemporaryDir dir;
    QFile planted(dir.filePath("tunewright-planted"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    struct Case
    {
        QString port;
        bool exists;
    };
    // The planted file is tried twice: its full path exists, but its bare name is looked up under
    // /dev, where it is not. The bare name null is found there. Existing says nothing about being
    // a serial port, since /dev/null passes here and is refused by a search.
    const Case cases[] = {
        {sim.PortPath("radio1"), true},
        {"null", true},
        {"/dev/null", true},
        {planted.fileName(), true},
        {"tunewright-planted", false},
        {"/dev/tunewright-no-such-port", false},
        {"tunewright-no-such-port", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PortProblem::Exists(c.port), c.exists) << c.port.toStdString();
    QDir::setCurrent(before);
}

} // namespace

int main(int argc, char **argv)
{
    return RunEngineTests(argc, argv, 600);
}
