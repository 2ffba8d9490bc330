// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueryTestSupport.h"

#include "Device.h"
#include "Preferences.h"
#include "QueryDevice.h"
#include "SimHarness.h"
#include "State.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Everything one query announced, in arrival order.
struct QueryRecord
{
    // Contacts and finds are counted apart because the image read follows the contact: a radio can
    // raise contacted and still fail to raise found.
    int contacted = 0;
    int found = 0;
    std::string identity;
    // Filled only from the DeviceReset overload that carries label streams. The two-argument
    // overload, sent after a hard reset, is counted by the tests that need it.
    std::vector<std::string> resetLabels;
    std::vector<std::string> notFoundLabels;
    std::vector<std::string> notFoundTooltips;
    // (baud, parity) of every setting the walk tried, and where the reset attempt fell.
    std::vector<std::pair<int, QSerialPort::Parity>> tried;
    // Length of tried at the moment the reset attempt was announced, so entries below this index
    // belong to the first search and the rest to the reset pass. It stays 0 if no reset attempt
    // came.
    size_t triedBeforeReset = 0;
    int errors = 0;
};

// Must be called before Aim, or the first signals of the search go unrecorded. The lambdas keep a
// reference to rec, so each test gives every query a record of its own.
void Record(QueryDevice &query, QueryRecord &rec)
{
    QObject::connect(&query, &QueryDevice::DeviceContacted, [&rec](int, SerialSettings) { ++rec.contacted; });
    // The connections name no receiver object, so each lambda runs directly inside the emission.
    // The text is copied out of the stream reference there and then, as the stream belongs to the
    // sender.
    QObject::connect(&query, &QueryDevice::DeviceFound,
                     [&rec](int, std::string, std::ostringstream &identity, std::chrono::milliseconds) {
                         ++rec.found;
                         rec.identity = identity.str();
                     });
    // DeviceReset is overloaded, so its address alone is ambiguous; QOverload picks the
    // five-argument form that announces the reset attempt of a search.
    QObject::connect(
        &query,
        QOverload<int, std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
            &QueryDevice::DeviceReset),
        [&rec](int, std::string, std::ostringstream &label, std::ostringstream &, std::chrono::milliseconds) {
            rec.resetLabels.push_back(label.str());
            rec.triedBeforeReset = rec.tried.size();
        });
    QObject::connect(
        &query, &QueryDevice::DeviceNotFound,
        [&rec](int, std::string, std::ostringstream &label, std::ostringstream &tooltip, std::chrono::milliseconds) {
            rec.notFoundLabels.push_back(label.str());
            rec.notFoundTooltips.push_back(tooltip.str());
        });
    QObject::connect(&query, &QueryDevice::PortStatusSignal,
                     [&rec](int, const SerialSettings &s) { rec.tried.emplace_back(s.Baud(), s.Parity()); });
    QObject::connect(&query, &QueryDevice::DeviceError, [&rec](int, const SerialSettings &) { ++rec.errors; });
}

// Gives an empty string while the query has no current state, so it can be streamed into a failure
// message at any point of a test.
std::string StateOf(const QueryDevice &query)
{
    return query.GetState() != nullptr ? query.GetState()->GetStateName() : "";
}

// Points the query at a port and starts the search. Only the port name is given; the rates and
// parities come from the walk. The callers then run the event loop through WaitUntil until a
// recorded signal arrives.
void Aim(QueryDevice &query, const QString &port)
{
    // Setting the variable is enough to turn tracing on, whatever its value.
    query.Trace(qEnvironmentVariableIsSet("QUERY_TEST_TRACE"));
    query.StartStopwatch();
    query.ChangeSettings(port.toStdString());
    query.StartQueryDevice();
}

// Starts mirelsim with the one radio "r1" of that model at those line settings, then forgets
// the errors recorded before.
::testing::AssertionResult StartRadio(SimHarness &sim, const char *model, int baud, bool parity,
                                      const QStringList &simArgs)
{
    // Returns an AssertionResult instead of asserting itself, so that ASSERT_TRUE in the caller
    // ends the test and prints the reason the harness gave in why.
    SimHarness::Radio radio;
    radio.name = "r1";
    radio.model = model;
    radio.baud = baud;
    radio.parity = parity;
    QString why;
    if (!sim.Start({radio}, simArgs, &why))
        return ::testing::AssertionFailure() << "mirelsim did not start: " << why.toStdString();
    // The error list is static and outlives a single test. The waits below stop as soon as it is
    // not empty, so an old entry would end them before the radio had a chance to answer.
    QueryTestApp::errors.clear();
    return ::testing::AssertionSuccess();
}

struct RadioCase
{
    const char *model;
    int baud;
    bool parity;
    // Looked for as a part of the identity text, which may hold more than this.
    const char *family;
};

// GoogleTest finds this overload by argument-dependent lookup and prints, for example, "HJ5530 at
// 1200 mark" for a failing case instead of the raw bytes of the struct.
void PrintTo(const RadioCase &c, std::ostream *os)
{
    *os << c.model << " at " << c.baud << (c.parity ? " mark" : " none");
}

class QueryDeviceFindsRadio : public ::testing::TestWithParam<RadioCase>
{};

// Runs one whole search against a simulated radio and checks three things in turn: the signals it
// sent, the line settings it settled on, and the memory image it read.
TEST_P(QueryDeviceFindsRadio, ReadsTheImageAtTheRadiosSettings)
{
    const RadioCase c = GetParam();
    SimHarness sim;
    ASSERT_TRUE(StartRadio(sim, c.model, c.baud, c.parity, {"--no-timing"}));

    QueryDevice query(__FILE__, __LINE__);
    QueryRecord rec;
    Record(query, rec);
    // Before a search the query must report Invalid, otherwise the check of the found settings
    // further down could pass on a leftover value.
    EXPECT_EQ(query.FoundSettings(), SerialSettings::Invalid);
    Aim(query, sim.PortPath("r1"));

    // A recorded exception also ends the wait, so a broken search fails at once instead of after
    // the default 60 seconds. WaitUntil returns true in that case too, which is why the error list
    // is checked next.
    ASSERT_TRUE(WaitUntil([&] { return rec.found > 0 || !QueryTestApp::errors.empty(); }))
        << "no radio found; tried " << rec.tried.size() << " settings, state " << StateOf(query);
    // The streamed part runs only when the expectation fails, that is when the list has an entry,
    // so front() is never called on an empty vector here.
    EXPECT_TRUE(QueryTestApp::errors.empty()) << QueryTestApp::errors.front();
    EXPECT_EQ(rec.contacted, 1);
    EXPECT_EQ(rec.found, 1);
    EXPECT_EQ(StateOf(query), "Found");
    // An empty list means that the first search was enough and no reset pass was needed.
    EXPECT_TRUE(rec.resetLabels.empty());
    EXPECT_NE(rec.identity.find(c.family), std::string::npos) << rec.identity;

    const SerialSettings found = query.FoundSettings();
    EXPECT_EQ(found.PortName(), sim.PortPath("r1").toStdString());
    EXPECT_EQ(found.Baud(), c.baud);
    EXPECT_EQ(found.Parity(), c.parity ? QSerialPort::MarkParity : QSerialPort::NoParity);
    // The walk ends at the radio's settings and never tried mark parity before all plain rates.
    ASSERT_FALSE(rec.tried.empty());
    EXPECT_EQ(rec.tried.back().first, c.baud);
    // Parity has to be compared as well as the rate, since the walk visits each rate twice: 1200
    // alone would not tell the plain pass from the mark pass.
    EXPECT_EQ(rec.tried.back().second, found.Parity());

    const QByteArray image = sim.Image("r1");
    // Fixes the size before the comparison, because an empty image from the harness would equal an
    // empty memory and prove nothing.
    ASSERT_EQ(image.size(), 256);
    const std::vector<char> &read = query.DevicePtr()->Memory();
    // QByteArray equality covers length and content, so a short read fails just as a wrong byte
    // does.
    EXPECT_EQ(QByteArray(read.data(), int(read.size())), image);
}

INSTANTIATE_TEST_SUITE_P(Rates, QueryDeviceFindsRadio,
                         ::testing::Values(RadioCase{"TQ6620", 115200, false, "TQ6620"},
                                           RadioCase{"WN318", 9600, false, "WN318"},
                                           RadioCase{"HJ5530", 1200, true, "HJ5530"}),
                         [](const ::testing::TestParamInfo<RadioCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique. The third case becomes
                             // "HJ5530_1200_mark".
                             return std::string(info.param.model) + "_" + std::to_string(info.param.baud) +
                                    (info.param.parity ? "_mark" : "_none");
                         });

// Both walks over every rate, plain then mark parity, in the device's order.
std::vector<std::pair<int, QSerialPort::Parity>> BothWalks(const QueryDevice &query)
{
    // Builds the expected order from the device's own rate list, so the test follows a change of
    // that list. Eight rates would give sixteen pairs: eight without parity, then the same eight
    // with mark parity.
    std::vector<std::pair<int, QSerialPort::Parity>> walks;
    for (QSerialPort::Parity parity : {QSerialPort::NoParity, QSerialPort::MarkParity}) {
        // Fetched again for each parity because the loop below empties its queue.
        std::queue<int> bauds = query.DevicePtr()->BaudList();
        for (; !bauds.empty(); bauds.pop())
            walks.emplace_back(bauds.front(), parity);
    }
    return walks;
}

// The longest path through a search: both walks fail, the reset attempt is announced, both walks
// are repeated, and only then does DeviceNotFound arrive.
TEST(QueryDevice, SilentPortEndsNotFoundAfterBothWalksAndTheResetPass)
{
    SimHarness sim;
    SimHarness::Radio radio;
    radio.name = "mute";
    radio.extra << "silent=on";
    QString why;
    ASSERT_TRUE(sim.Start({radio}, {"--no-timing"}, &why)) << why.toStdString();
    QueryTestApp::errors.clear();

    QueryDevice query(__FILE__, __LINE__);
    QueryRecord rec;
    Record(query, rec);
    Aim(query, sim.PortPath("mute"));

    // Twice the default limit, since every setting has to run into its timeout. With 32 settings
    // and the 600 ms set in UseQueryTestSettings, one timeout each already takes 19.2 seconds.
    ASSERT_TRUE(WaitUntil([&] { return !rec.notFoundLabels.empty() || !QueryTestApp::errors.empty(); }, 120000))
        << "tried " << rec.tried.size() << " settings, state " << StateOf(query);
    EXPECT_TRUE(QueryTestApp::errors.empty()) << QueryTestApp::errors.front();

    const std::string port = sim.PortPath("mute").toStdString();
    // The sizes are asserted rather than expected, because the next lines index element 0.
    ASSERT_EQ(rec.resetLabels.size(), 1u);
    EXPECT_EQ(rec.resetLabels[0], port + ": Reset Attempt");
    ASSERT_EQ(rec.notFoundLabels.size(), 1u);
    EXPECT_EQ(rec.notFoundLabels[0], port + ": Device Not Found");
    // Record appends label and tooltip together, so the size check on the labels covers this index
    // too.
    EXPECT_FALSE(rec.notFoundTooltips[0].empty());
    EXPECT_EQ(rec.contacted, 0);
    EXPECT_EQ(rec.found, 0);
    // Silence is an ordinary outcome of a search and must not be reported through DeviceError.
    EXPECT_EQ(rec.errors, 0);

    // The search walked plain then mark parity before the reset attempt, and the reset pass did the same.
    const auto walks = BothWalks(query);
    // Both sizes must hold before the ranges below are cut, or the iterators would run past the
    // end of tried. With sixteen pairs in walks, the reset falls after entry 15 and tried holds
    // 32.
    ASSERT_EQ(rec.triedBeforeReset, walks.size());
    ASSERT_EQ(rec.tried.size(), 2 * walks.size());
    using Walk = std::vector<std::pair<int, QSerialPort::Parity>>;
    // The size is cast to a signed type because iterator offsets are signed.
    const Walk searchPass(rec.tried.begin(), rec.tried.begin() + long(walks.size()));
    const Walk resetPass(rec.tried.begin() + long(walks.size()), rec.tried.end());
    EXPECT_EQ(searchPass, walks);
    EXPECT_EQ(resetPass, walks);
    EXPECT_EQ(StateOf(query), "MirelUnknown");
    EXPECT_EQ(query.FoundSettings(), SerialSettings::Invalid);
}

// Differs from the silent port in that bytes do arrive. They must count as a miss at each setting,
// and neither as a find nor as an exception thrown out of a slot.
TEST(QueryDevice, RadioAnsweringGarbageIsNotFoundWithoutAnError)
{
    SimHarness sim;
    SimHarness::Radio radio;
    radio.name = "noisy";
    radio.extra << "garbage=on";
    QString why;
    ASSERT_TRUE(sim.Start({radio}, {"--no-timing"}, &why)) << why.toStdString();
    QueryTestApp::errors.clear();

    QueryDevice query(__FILE__, __LINE__);
    QueryRecord rec;
    Record(query, rec);
    Aim(query, sim.PortPath("noisy"));

    ASSERT_TRUE(WaitUntil([&] { return !rec.notFoundLabels.empty() || !QueryTestApp::errors.empty(); }, 120000))
        << "tried " << rec.tried.size() << " settings, state " << StateOf(query);
    EXPECT_TRUE(QueryTestApp::errors.empty()) << QueryTestApp::errors.front();
    EXPECT_EQ(rec.notFoundLabels[0], sim.PortPath("noisy").toStdString() + ": Device Not Found");
    EXPECT_EQ(rec.found, 0);
    EXPECT_EQ(StateOf(query), "MirelUnknown");
}

// The file exists and is closed again before the search, so the path itself is good and only its
// being a plain file stands in the way.
TEST(QueryDevice, PathThatIsNoSerialDeviceEndsWithAnError)
{
    QTemporaryDir dir;
    QFile file(dir.path() + "/not-a-port");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QueryTestApp::errors.clear();

    QueryDevice query(__FILE__, __LINE__);
    QueryRecord rec;
    Record(query, rec);
    Aim(query, file.fileName());

    // Two kinds of error meet here: rec.errors counts DeviceError signals, the expected outcome,
    // while QueryTestApp::errors collects exceptions that escaped a slot, which must stay empty.
    ASSERT_TRUE(WaitUntil([&] { return rec.errors > 0 || !QueryTestApp::errors.empty(); }, 30000))
        << "tried " << rec.tried.size() << " settings, state " << StateOf(query);
    EXPECT_TRUE(QueryTestApp::errors.empty()) << QueryTestApp::errors.front();
    EXPECT_EQ(rec.found, 0);
}

// Checks the way a command takes once a radio is found: IssueCommand accepts a batch, and the
// answers come back later as one queue in a single ResponseReceived signal.
TEST(QueryDevice, IssueCommandReturnsTheAnswersThroughResponseReceived)
{
    SimHarness sim;
    SimHarness::Radio radio;
    radio.name = "r1";
    QString why;
    ASSERT_TRUE(sim.Start({radio}, {"--no-timing"}, &why)) << why.toStdString();
    QueryTestApp::errors.clear();

    QueryDevice query(__FILE__, __LINE__);
    QueryRecord rec;
    Record(query, rec);
    Aim(query, sim.PortPath("r1"));
    ASSERT_TRUE(WaitUntil([&] { return rec.found > 0 || !QueryTestApp::errors.empty(); }));

    std::vector<std::queue<CommandSet>> answers;
    // Connected only after the radio was found, so no batch of the search can get in front and
    // answers.front() is the answer to the ping.
    QObject::connect(&query, &QueryDevice::ResponseReceived,
                     [&answers](int, std::queue<CommandSet> batch) { answers.push_back(batch); });
    EXPECT_TRUE(query.IssueCommand(query.DevicePtr()->CreatePing()));
    ASSERT_TRUE(WaitUntil([&] { return !answers.empty(); }));
    EXPECT_TRUE(QueryTestApp::errors.empty());

    std::queue<CommandSet> batch = answers.front();
    // The ping is a pair that enters and leaves command mode. The size is asserted first because
    // front() on an empty queue is undefined.
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch.front().Name(), "EnterAT");
    EXPECT_EQ(batch.front().status, rsMatched);
    batch.pop();
    EXPECT_EQ(batch.front().Name(), "ExitAT");
    EXPECT_EQ(batch.front().status, rsMatched);
    // A command sent by the user must leave the query in the state it had, ready for the next one.
    EXPECT_EQ(StateOf(query), "Found");
}

// Follows a rate change from end to end: find the radio, write the new rate, reset it, then ask
// for it at that rate. Each step waits for the signal of the one before.
TEST(QueryDevice, HardResetAfterARateChangeFindsTheRadioAtItsNewRate)
{
    SimHarness sim;
    SimHarness::Radio radio;
    radio.name = "r1";
    radio.model = "WN318";
    QString why;
    ASSERT_TRUE(sim.Start({radio}, {"--no-timing"}, &why)) << why.toStdString();
    QueryTestApp::errors.clear();

    QueryDevice query(__FILE__, __LINE__);
    QueryRecord rec;
    Record(query, rec);
    int resets = 0;
    std::vector<std::queue<CommandSet>> answers;
    // This is the two-argument overload, sent when the hard reset is done. The one Record listens
    // to belongs to the reset attempt of a search.
    QObject::connect(&query, QOverload<int, std::string>::of(&QueryDevice::DeviceReset),
                     [&resets](int, std::string) { ++resets; });
    QObject::connect(&query, &QueryDevice::ResponseReceived,
                     [&answers](int, std::queue<CommandSet> batch) { answers.push_back(batch); });
    Aim(query, sim.PortPath("r1"));
    ASSERT_TRUE(WaitUntil([&] { return rec.found > 0 || !QueryTestApp::errors.empty(); }));
    // The radio was started without a rate, so this pins the harness's default. Starting at 9600
    // already would make the change below meaningless.
    ASSERT_EQ(query.FoundSettings().Baud(), 115200);

    // Write the new rate into the radio's memory, then restart it.
    query.DevicePtr()->BaudRate("9600");
    // Drops whatever batches the search produced, so that the next wait ends on the answer to the
    // write.
    answers.clear();
    ASSERT_TRUE(query.IssueCommand(query.DevicePtr()->WriteRadioEE(false)));
    ASSERT_TRUE(WaitUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front().back().Name(), "ExitAT");
    EXPECT_EQ(answers.front().back().status, rsMatched);

    // The reset carries no new line settings, hence Invalid. The state is checked without running
    // the event loop, so the change to WasFound has to happen inside SwitchState.
    query.SwitchState(MirelEvent(SerialSettings::Invalid, evHardReset, 0));
    EXPECT_EQ(StateOf(query), "WasFound");
    ASSERT_TRUE(WaitUntil([&] { return resets > 0 || !QueryTestApp::errors.empty(); }));

    // rec.found still counts the first search, so the second find shows as growth, from 1 to 2,
    // and not as a value above zero. It is read before the event is sent so that a quick answer is
    // not missed.
    const int foundBefore = rec.found;
    SerialSettings newRate(sim.PortPath("r1").toStdString(), 9600);
    query.SwitchState(MirelEvent(newRate, evChangeSettings, 0));
    ASSERT_TRUE(WaitUntil([&] { return rec.found > foundBefore || !QueryTestApp::errors.empty(); }));
    EXPECT_TRUE(QueryTestApp::errors.empty()) << QueryTestApp::errors.front();
    EXPECT_EQ(StateOf(query), "Found");
    EXPECT_EQ(query.FoundSettings().Baud(), 9600);
    EXPECT_EQ(query.Baud(), 9600);
}

// A radio restarted by a hard reset, with the simulator's wire timing and a start-up
// during which it hears nothing: found again where it restarted.
struct RefindCase
{
    // Serves as the test's name suffix and as its printed value, so it has to be unique and made
    // of letters and digits.
    const char *name;
    const char *model;
    int baud; // where the radio runs before the reset
    bool parity;
    int newBaud; // what is written into it (or not) and asked for
    bool newParity;
    bool written;        // false: the radio keeps its settings and must be found by the walk
    const char *startup; // mirelsim --startup
};

void PrintTo(const RefindCase &c, std::ostream *os)
{
    *os << c.name;
}

class QueryDeviceRefind : public ::testing::TestWithParam<RefindCase>
{};

// Written cases must be found at the settings asked for. In the other case the query is told 57600
// with mark parity while the radio still runs at 19200 without, so it has to fall back to the
// walk.
TEST_P(QueryDeviceRefind, FindsTheRestartedRadioWhereItAnswers)
{
    const RefindCase c = GetParam();
    SimHarness sim;
    // Without "--no-timing" here, bytes take their time on the simulated line.
    ASSERT_TRUE(StartRadio(sim, c.model, c.baud, c.parity, {"--startup", c.startup}));

    QueryDevice query(__FILE__, __LINE__);
    QueryRecord rec;
    Record(query, rec);
    int resets = 0;
    std::vector<std::queue<CommandSet>> answers;
    QObject::connect(&query, QOverload<int, std::string>::of(&QueryDevice::DeviceReset),
                     [&resets](int, std::string) { ++resets; });
    QObject::connect(&query, &QueryDevice::ResponseReceived,
                     [&answers](int, std::queue<CommandSet> batch) { answers.push_back(batch); });
    Aim(query, sim.PortPath("r1"));
    ASSERT_TRUE(WaitUntil([&] { return rec.found > 0 || !QueryTestApp::errors.empty(); }));
    ASSERT_EQ(query.FoundSettings().Baud(), c.baud);

    if (c.written) {
        // The placeholder radio is a WN318: written through it, only a WN318 image stays right.
        const bool quarters = query.DevicePtr()->ParityMode();
        // The parity mode was read just above, before this edit, because the write still has to
        // reach a radio running in its old mode; reading it after the next line would give the new
        // one.
        query.DevicePtr()->BaudRate(std::to_string(c.newBaud));
        query.DevicePtr()->ParityMode(c.newParity);
        ASSERT_TRUE(query.IssueCommand(query.DevicePtr()->WriteRadioEE(quarters)));
        ASSERT_TRUE(WaitUntil([&] { return !answers.empty(); }));
        ASSERT_EQ(answers.front().back().Name(), "ExitAT");
        ASSERT_EQ(answers.front().back().status, rsMatched);
    }

    query.SwitchState(MirelEvent(SerialSettings::Invalid, evHardReset, 0));
    ASSERT_TRUE(WaitUntil([&] { return resets > 0 || !QueryTestApp::errors.empty(); }));
    const int foundBefore = rec.found;
    const SerialSettings asked(sim.PortPath("r1").toStdString(), c.newBaud, QSerialPort::Data8,
                               c.newParity ? QSerialPort::MarkParity : QSerialPort::NoParity);
    query.SwitchState(MirelEvent(asked, evChangeSettings, 0));
    ASSERT_TRUE(WaitUntil([&] { return rec.found > foundBefore || !QueryTestApp::errors.empty(); }, 60000))
        << "tried " << rec.tried.size() << " settings, state " << StateOf(query);
    EXPECT_TRUE(QueryTestApp::errors.empty()) << QueryTestApp::errors.front();
    EXPECT_EQ(StateOf(query), "Found");
    // Where the radio should really answer. For the unwritten case this gives 19200 without parity
    // although 57600 with mark was asked for.
    const int baud = c.written ? c.newBaud : c.baud;
    const bool parity = c.written ? c.newParity : c.parity;
    EXPECT_EQ(query.FoundSettings().Baud(), baud);
    EXPECT_EQ(query.FoundSettings().Parity(), parity ? QSerialPort::MarkParity : QSerialPort::NoParity);
    EXPECT_EQ(query.Baud(), baud);
}

// The written cases change the rate alone, the parity alone at an unchanged 57600, and the rate
// again with a longer start-up.
INSTANTIATE_TEST_SUITE_P(
    Restarts, QueryDeviceRefind,
    ::testing::Values(RefindCase{"NewRateAfterARealisticStartup", "WN318", 115200, false, 9600, false, true, "250"},
                      RefindCase{"NewParityAfterARealisticStartup", "WN318", 57600, false, 57600, true, true, "250"},
                      RefindCase{"NewRateAfterASlowStartup", "WN318", 57600, false, 115200, false, true, "1000"},
                      RefindCase{"RadioThatKeptItsSettingsIsFoundByTheWalk", "TQ6620", 19200, false, 57600, true, false,
                                 "250"}),
    [](const ::testing::TestParamInfo<RefindCase> &info) { return std::string(info.param.name); });

// With wire timing, noise a radio makes at a wrong rate can still be arriving when the
// search has moved on to the radio's own rate: it must not spoil the answer there.
class QueryDeviceGarbleAtWrongRates : public ::testing::TestWithParam<int>
{};

TEST_P(QueryDeviceGarbleAtWrongRates, RadioIsFoundOnEveryScan)
{
    SimHarness sim;
    SimHarness::Radio radio;
    radio.name = "noisy";
    radio.model = "WN318";
    radio.baud = GetParam();
    radio.extra << "mismatch=garbage";
    QString why;
    // Wire timing stays on, as noise can only arrive late if bytes need time to travel.
    ASSERT_TRUE(sim.Start({radio}, {}, &why)) << why.toStdString();
    QueryTestApp::errors.clear();
    // No remembered settings: every scan walks the wrong rates first.
    const bool remember = Preferences::Instance().RememberLineSettings();
    Preferences::Instance().RememberLineSettings(false);
    for (int scan = 0; scan < 3; ++scan) {
        // A fresh query for each scan, destroyed at the end of the loop body, so the port is given
        // back before the next one opens it. The simulated radio runs on through all three.
        QueryDevice query(__FILE__, __LINE__);
        QueryRecord rec;
        Record(query, rec);
        Aim(query, sim.PortPath("noisy"));
        // A reset attempt ends the wait as well: it means the first walk has passed the radio by,
        // which is already the failure looked for.
        ASSERT_TRUE(WaitUntil([&] {
            return rec.found > 0 || !rec.resetLabels.empty() || !rec.notFoundLabels.empty() ||
                   !QueryTestApp::errors.empty();
        })) << "scan "
            << scan;
        EXPECT_TRUE(QueryTestApp::errors.empty()) << QueryTestApp::errors.front();
        EXPECT_EQ(rec.found, 1) << "scan " << scan << ": not found on the first walk";
        EXPECT_EQ(query.FoundSettings().Baud(), GetParam()) << "scan " << scan;
    }
    // Preferences is one object for the whole process, so the old value is put back for the tests
    // that follow.
    Preferences::Instance().RememberLineSettings(remember);
}

// Only rates that the walk reaches after others are of use, since at the first rate tried there is
// no earlier noise to disturb the answer.
INSTANTIATE_TEST_SUITE_P(Rates, QueryDeviceGarbleAtWrongRates, ::testing::Values(9600, 19200, 4800, 2400),
                         [](const ::testing::TestParamInfo<int> &info) { return std::to_string(info.param); });

// Needs no radio: the start time is moved back by hand instead of waiting.
TEST(QueryDevice, StopwatchSpanOfALongLivedQueryStaysPositive)
{
    QueryDevice query(__FILE__, __LINE__);
    EXPECT_EQ(query.Span().count(), 0);
    query.StartStopwatch();
    // Started 40 minutes ago: more microseconds than 32 bits hold.
    query.stopwatch.startTicks -= int64_t(40) * 60 * 10000000;
    // 40 minutes are 2,400,000,000 microseconds, above the signed 32-bit limit of 2,147,483,647;
    // wrapped, the span would come out negative. In ticks of 100 ns it is 24,000,000,000, so the
    // product above starts from an int64_t.
    query.StopStopwatch();
    // The flag is still true after StopStopwatch, so it cannot be used to tell a stopped stopwatch
    // from one that is counting.
    EXPECT_TRUE(query.stopwatch.running);
    EXPECT_GE(query.Span(), std::chrono::minutes(35));
}

} // namespace

// The generated main sets up the temporary settings before it creates the application, whose
// notify() fills the error list that the waits above watch.
QUERY_TEST_MAIN()
