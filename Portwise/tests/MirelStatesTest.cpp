// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueryTestSupport.h"

#include "Device.h"
#include "FluxorTable.h"
#include "GeneralErrors.h"
#include "LoggerTS.h"
#include "MirelFluxor.h"
#include "MirelInterfaceFluxor.h"
#include "QueryDevice.h"
#include "State.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// The query machine's transition rows: (state, event, condition) -> next state.
struct Row
{
    const char *state;
    int event;
    int condition;
    const char *next;
};

// The tests below use this table in three ways: each row must lead to its next state, the number
// of rows per state must equal the machine's, and a code without a row must be refused. A
// transition added to or removed from the machine therefore has to be changed here as well, and a
// row entered twice would spoil the count. The order of the rows does not matter.
const Row kRows[] = {
    {"MirelUnknown", 0, 0, "MirelUnknown"},
    {"MirelUnknown", 1, 0, "MirelUnknown"},
    {"MirelUnknown", 2, 0, "MirelUnknown"},
    {"MirelUnknown", 2, 1, "MirelReset"},
    {"MirelUnknown", 3, 0, "MirelUnknown"},
    {"MirelUnknown", 3, 1, "Contacted"},
    {"MirelUnknown", 4, 0, "MirelUnknown"},
    {"MirelUnknown", 5, 0, "MirelUnknown"},
    {"MirelUnknown", 5, 1, "MirelUnknown"},
    {"MirelUnknown", 6, 0, "MirelUnknown"},
    {"MirelUnknown", 7, 0, "MirelUnknown"},
    {"MirelUnknown", 14, 0, "Abort"},

    {"MirelError", 0, 0, "MirelError"},
    {"MirelError", 1, 0, "MirelUnknown"},
    {"MirelError", 2, 0, "MirelError"},
    {"MirelError", 3, 0, "MirelError"},
    {"MirelError", 3, 1, "MirelError"},
    {"MirelError", 4, 0, "MirelError"},
    {"MirelError", 5, 0, "MirelError"},
    {"MirelError", 6, 0, "MirelError"},
    {"MirelError", 7, 0, "MirelUnknown"},
    {"MirelError", 14, 0, "Abort"},

    {"MirelReset", 0, 0, "MirelReset"},
    {"MirelReset", 1, 0, "MirelUnknown"},
    {"MirelReset", 2, 0, "MirelReset"},
    {"MirelReset", 2, 1, "MirelUnknown"},
    {"MirelReset", 3, 0, "MirelReset"},
    {"MirelReset", 3, 1, "MirelUnknown"},
    {"MirelReset", 4, 0, "MirelReset"},
    {"MirelReset", 5, 0, "MirelReset"},
    // A wrong answer to the reset ends the walk like a timeout (not a fatal error).
    {"MirelReset", 5, 1, "MirelUnknown"},
    {"MirelReset", 6, 0, "MirelReset"},
    {"MirelReset", 7, 0, "MirelReset"},
    {"MirelReset", 14, 0, "Abort"},

    {"Contacted", 0, 0, "Contacted"},
    {"Contacted", 1, 0, "MirelUnknown"},
    {"Contacted", 2, 0, "MirelUnknown"},
    {"Contacted", 3, 0, "Contacted"},
    {"Contacted", 3, 1, "Found"},
    {"Contacted", 4, 0, "Contacted"},
    {"Contacted", 7, 0, "Contacted"},
    {"Contacted", 6, 0, "MirelUnknown"},
    {"Contacted", 14, 0, "Abort"},
    // Wrong answers from the radio are never fatal.
    {"Contacted", 5, 0, "MirelUnknown"},

    {"Found", 0, 0, "Found"},
    {"Found", 1, 0, "MirelUnknown"},
    {"Found", 2, 0, "Found"},
    {"Found", 3, 0, "Found"},
    {"Found", 4, 0, "Found"},
    {"Found", 5, 0, "Found"},
    {"Found", 7, 0, "Found"},
    {"Found", 6, 0, "MirelUnknown"},
    {"Found", 8, 0, "MirelConfigure"},
    {"Found", 11, 0, "MirelConfigure"},
    {"Found", 10, 0, "Found"},
    {"Found", 12, 0, "MirelLoopback"},
    {"Found", 13, 0, "WasFound"},
    {"Found", 9, 0, "Found"},
    {"Found", 14, 0, "Abort"},

    {"WasFound", 0, 0, "WasFound"},
    {"WasFound", 1, 0, "MirelUnknown"},
    {"WasFound", 2, 0, "WasFound"},
    {"WasFound", 3, 0, "WasFound"},
    {"WasFound", 3, 1, "Found"},
    {"WasFound", 4, 0, "WasFound"},
    {"WasFound", 7, 0, "WasFound"},
    {"WasFound", 6, 0, "MirelUnknown"},
    {"WasFound", 8, 0, "WasFound"},
    {"WasFound", 9, 0, "WasFound"},
    {"WasFound", 11, 0, "WasFound"},
    {"WasFound", 13, 0, "WasFound"},
    {"WasFound", 14, 0, "Abort"},
    {"WasFound", 5, 0, "WasFound"},

    {"MirelConfigure", 0, 0, "MirelConfigure"},
    {"MirelConfigure", 1, 0, "MirelUnknown"},
    {"MirelConfigure", 2, 0, "MirelConfigure"},
    {"MirelConfigure", 3, 0, "MirelConfigure"},
    {"MirelConfigure", 4, 0, "MirelConfigure"},
    {"MirelConfigure", 6, 0, "MirelUnknown"},
    {"MirelConfigure", 10, 0, "Found"},
    {"MirelConfigure", 13, 0, "WasFound"},
    {"MirelConfigure", 14, 0, "Abort"},
    {"MirelConfigure", 5, 0, "MirelConfigure"},

    {"MirelLoopback", 0, 0, "MirelLoopback"},
    {"MirelLoopback", 1, 0, "MirelLoopback"},
    {"MirelLoopback", 2, 0, "MirelLoopback"},
    {"MirelLoopback", 3, 0, "MirelLoopback"},
    {"MirelLoopback", 4, 0, "MirelLoopback"},
    {"MirelLoopback", 5, 0, "MirelLoopback"},
    {"MirelLoopback", 6, 0, "MirelUnknown"},
    {"MirelLoopback", 10, 0, "Found"},
    {"MirelLoopback", 14, 0, "Abort"},
    // The port of a radio held for a test opens again after the radio was plugged in again.
    {"MirelLoopback", 7, 0, "MirelLoopback"},

    {"Abort", 0, 0, "Abort"},
    {"Abort", 1, 0, "Abort"},
    {"Abort", 2, 0, "Abort"},
    {"Abort", 3, 0, "Abort"},
    {"Abort", 4, 0, "Abort"},
    {"Abort", 6, 0, "Abort"},
    {"Abort", 14, 0, "Abort"},
};

// The row count and the unhandled codes are checked for the states in this list, so a new state
// has to be added here to be covered.
const char *const kStates[] = {"MirelUnknown", "MirelError",     "MirelReset",    "Contacted", "Found",
                               "WasFound",     "MirelConfigure", "MirelLoopback", "Abort"};

// Gives an empty name when there is no current state, so a comparison fails with a message instead
// of crashing the test.
std::string StateOf(const QueryDevice &query)
{
    return query.GetState() != nullptr ? query.GetState()->GetStateName() : "";
}

// Looks the state up in this query's own machine, so a test can question a state without first
// driving the query into it.
general::State *StateNamed(QueryDevice &query, const char *name)
{
    return query.Machine()->GetTable()->FindState(name);
}

// Makes a command look as if the engine had already run it: a copy of the device's definition with
// the outcome filled in. The definition itself keeps its status, so one test step does not affect
// the next.
CommandSet Command(const QueryDevice &query, const std::string &name, tagResponseStatus status,
                   const std::vector<char> &reply = {})
{
    CommandSet command = query.DevicePtr()->CommandDefinitions().value(name);
    command.status = status;
    // Without a reply no response element is added at all, which differs from adding an empty one.
    if (!reply.empty())
        command.AppendResponse(DataElement(reply, __FILE__, __LINE__));
    return command;
}

// Keeps the order given: the first command is at the front of the queue, and the last one is what
// back() returns.
std::queue<CommandSet> BatchOf(std::initializer_list<CommandSet> commands)
{
    std::queue<CommandSet> batch;
    for (const CommandSet &c : commands)
        batch.push(c);
    return batch;
}

// The condition defaults to 0. Tests that feed batches through SwitchState leave it so, and the
// machine works out from the batch which row applies.
MirelEvent Event(tagMirelEvents code, std::queue<CommandSet> batch = {}, int condition = 0)
{
    return MirelEvent(std::move(batch), code, condition);
}

// A 256-byte image of a TQ6620 with a known MAC address.
std::vector<char> TestImage()
{
    std::vector<char> image(256);
    // The values wrap at 256: byte 37 holds 259 - 256 = 3. As 7 is odd, all 256 values differ, so
    // swapped or shifted halves would show when the memory is compared.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7);
    // Fifteen characters at 0x90. The identity text puts the letters before the model number and
    // adds hyphens, so "6620TQ0123456ab" comes out as "TQ6620-0123-456-ab".
    const std::string part = "6620TQ0123456ab";
    std::copy(part.begin(), part.end(), image.begin() + 0x90);
    const std::vector<char> mac = {0x00, 0x50, char(0xC2), 0x11, 0x22, 0x33};
    std::copy(mac.begin(), mac.end(), image.begin() + 0x80);
    return image;
}

// A read reply: the three-byte header, then the 128 bytes of the half.
std::vector<char> HalfReply(const std::vector<char> &image, int half)
{
    // The header repeats start and count: CC 00 80 for half 0 and CC 80 80 for half 1, where 0x80
    // is the length of 128 bytes.
    std::vector<char> reply = {char(0xCC), char(half == 0 ? 0x00 : 0x80), char(0x80)};
    reply.reserve(reply.size() + 128);
    // Half 1 copies bytes 128 to 255, so the image needs its full 256 bytes and `half` must be 0
    // or 1.
    reply.insert(reply.end(), image.begin() + half * 128, image.begin() + (half + 1) * 128);
    return reply;
}

// Asks each state object for its next state directly. This checks the rows alone, without the
// conditions the machine derives from batches.
TEST(MirelStates, EveryRowLeadsToItsState)
{
    QueryDevice query(__FILE__, __LINE__);
    for (const Row &row : kRows) {
        general::State *state = StateNamed(query, row.state);
        ASSERT_NE(state, nullptr) << row.state;
        MirelEvent event(std::queue<CommandSet>(), static_cast<tagMirelEvents>(row.event), row.condition);
        const general::State *next = state->GetNextState(&event);
        // Stops at a missing row before the name is read through a null pointer; the message gives
        // the state, event and condition.
        ASSERT_NE(next, nullptr) << row.state << " (" << row.event << "," << row.condition << ")";
        EXPECT_STREQ(next->GetStateName(), row.next) << row.state << " (" << row.event << "," << row.condition << ")";
    }
    // No state has rows beyond these.
    for (const char *name : kStates) {
        int expected = 0;
        for (const Row &row : kRows)
            expected += std::string(row.state) == name ? 1 : 0;
        // The first loop has shown that every listed row exists, so equal counts leave no room for
        // an unlisted one. For MirelError both sides come to 10, for Abort to 7.
        EXPECT_EQ(StateNamed(query, name)->GetTransitionTable()->Count(), expected) << name;
    }
}

TEST(MirelStates, CodesWithoutRowsRaiseUnhandledEvent)
{
    QueryDevice query(__FILE__, __LINE__);
    for (const char *name : kStates) {
        // Collects codes whatever their condition: a code with a row for just one condition still
        // counts as handled, and the next test deals with that case.
        std::set<int> handled;
        for (const Row &row : kRows) {
            if (std::string(row.state) == name)
                handled.insert(row.event);
        }
        // Runs through the codes in numeric order from the first to the last. In Abort, for
        // example, codes 5 and 8 to 13 have no row and must throw.
        for (int code = evNone; code <= evAbort; ++code) {
            if (handled.count(code) != 0)
                continue;
            MirelEvent event = Event(static_cast<tagMirelEvents>(code));
            EXPECT_THROW(StateNamed(query, name)->React(&event), general::UnhandledEvent) << name << " event " << code;
        }
    }
}

// Here the code is known to the state but the given condition has no row. Abort and MirelError
// have a timeout row for condition 0, so a timeout with condition 1 raises FluxorError when no
// next state is found.
TEST(MirelStates, HandledCodeWithoutRowForItsConditionRaisesFluxorError)
{
    QueryDevice query(__FILE__, __LINE__);
    MirelEvent abortTimeout = Event(evTimeout, {}, 1);
    EXPECT_THROW(StateNamed(query, "Abort")->React(&abortTimeout), general::FluxorError);
    MirelEvent errorTimeout = Event(evTimeout, {}, 1);
    // Caught by hand because EXPECT_THROW checks just the type, and the error's code is wanted
    // too.
    try {
        StateNamed(query, "MirelError")->React(&errorTimeout);
        ADD_FAILURE() << "no error";
    } catch (const general::FluxorError &error) {
        EXPECT_EQ(error.GetCode(), 1);
    }
}

TEST(MirelStates, MachineNeedsAQuery)
{
    // The constructor itself throws, so a machine without a query never comes into being.
    EXPECT_THROW(MirelFluxor(nullptr), general::AccessingNullPtrError);
}

// Takes one query from the first contact to Abort by feeding it events, with no port open. Each
// step starts in the state the previous one left, so the order of the steps matters.
TEST(MirelStates, LifeOfAFoundRadio)
{
    QueryDevice query(__FILE__, __LINE__);
    int contacted = 0;
    std::vector<std::string> found;
    QObject::connect(&query, &QueryDevice::DeviceContacted, [&](int, SerialSettings) { ++contacted; });
    QObject::connect(&query, &QueryDevice::DeviceFound,
                     [&](int, std::string, std::ostringstream &identity, std::chrono::milliseconds) {
                         // The identity arrives as a stream by reference; its text is copied here
                         // so that it can be compared after the signal.
                         found.push_back(identity.str());
                     });
    EXPECT_EQ(StateOf(query), "MirelUnknown");

    // Only an answered "EnterAT" counts as contact.
    query.SwitchState(Event(evBatchComplete, BatchOf({Command(query, "ExitAT", rsMatched)})));
    EXPECT_EQ(StateOf(query), "MirelUnknown");
    EXPECT_EQ(contacted, 0);
    // The event is built with condition 0, yet the row to Contacted needs condition 1: the
    // answered "EnterAT" in the batch is what makes the difference.
    query.SwitchState(Event(evBatchComplete, BatchOf({Command(query, "EnterAT", rsMatched)})));
    EXPECT_EQ(StateOf(query), "Contacted");
    EXPECT_EQ(contacted, 1);

    // A refused event throws out of SwitchState and leaves the current state as it was, so the
    // query can go on afterwards.
    EXPECT_THROW(query.SwitchState(Event(evConfigure)), general::UnhandledEvent);
    EXPECT_EQ(StateOf(query), "Contacted");

    const std::vector<char> image = TestImage();
    // Half an image is not enough: the batch was answered, but the state stays Contacted and no
    // DeviceFound is sent.
    query.SwitchState(
        Event(evBatchComplete, BatchOf({Command(query, "ReadFirstHalfEE", rsMatched, HalfReply(image, 0))})));
    EXPECT_EQ(StateOf(query), "Contacted");
    EXPECT_TRUE(found.empty());

    // Both halves in one batch complete the image, which leads to Found and to one DeviceFound
    // with the identity.
    query.SwitchState(
        Event(evBatchComplete, BatchOf({Command(query, "ReadFirstHalfEE", rsMatched, HalfReply(image, 0)),
                                        Command(query, "ReadSecondHalfEE", rsMatched, HalfReply(image, 1)),
                                        Command(query, "ExitAT", rsMatched)})));
    EXPECT_EQ(StateOf(query), "Found");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "TQ6620-0123-456-ab\n( 00 50 C2 11 22 33)");
    EXPECT_EQ(query.DevicePtr()->Memory(), image);

    const SerialSettings before = query.DeviceSettings();
    // The event is built directly because the helper takes a batch, not settings. Invalid settings
    // must change neither the state nor the settings in use.
    query.SwitchState(MirelEvent(SerialSettings::Invalid, evChangeSettings, 0));
    EXPECT_EQ(StateOf(query), "Found");
    EXPECT_EQ(query.DeviceSettings(), before);

    query.SwitchState(Event(evHardReset));
    EXPECT_EQ(StateOf(query), "WasFound");
    // The same event leads from Found to MirelConfigure, but after a hard reset it is accepted
    // without effect until the radio has answered again.
    query.SwitchState(Event(evConfigure));
    EXPECT_EQ(StateOf(query), "WasFound");
    // A radio that was found before needs just an answered "EnterAT" to return to Found; the image
    // is not read again.
    query.SwitchState(
        Event(evBatchComplete, BatchOf({Command(query, "EnterAT", rsMatched), Command(query, "ExitAT", rsMatched)})));
    EXPECT_EQ(StateOf(query), "Found");
    ASSERT_EQ(found.size(), 2u);
    // DeviceFound is sent a second time, now with an empty identity text.
    EXPECT_EQ(found[1], "");

    // Read as a chain: the state on one line is where the event on the next line arrives. The last
    // line shows that a timeout does not lead out of Abort.
    const std::pair<tagMirelEvents, const char *> steps[] = {
        {evBeginConfigure, "MirelConfigure"},
        {evFinished, "Found"},
        {evStartLoopback, "MirelLoopback"},
        {evFinished, "Found"},
        {evConfigure, "MirelConfigure"},
        {evHardReset, "WasFound"},
        {evAbort, "Abort"},
        {evTimeout, "Abort"},
    };
    for (const auto &step : steps) {
        query.SwitchState(Event(step.first));
        EXPECT_EQ(StateOf(query), step.second) << GetStringMirelEvents(step.first);
    }
    EXPECT_THROW(query.SwitchState(Event(evBatchMismatch)), general::UnhandledEvent);
    EXPECT_EQ(StateOf(query), "Abort");
}

TEST(MirelStates, ContactedRadioThatStopsAnsweringOrGarblesIsLost)
{
    for (tagResponseStatus failure : {rsTimedOut, rsMismatch}) {
        // A new query for each failure, since the first round leaves the old one back in
        // MirelUnknown.
        QueryDevice query(__FILE__, __LINE__);
        int lost = 0;
        QObject::connect(&query, &QueryDevice::DeviceLost, [&](int, SerialSettings) { ++lost; });
        query.SwitchState(Event(evBatchComplete, BatchOf({Command(query, "EnterAT", rsMatched)})));
        ASSERT_EQ(StateOf(query), "Contacted");

        // The engine's report: the batch's outcome is that of its first unmatched command.
        const std::queue<CommandSet> batch =
            BatchOf({Command(query, "EnterAT", rsMatched), Command(query, "ReadFirstHalfEE", failure)});
        // The batch goes in through the slot that takes the engine's reports, which picks the
        // event from the command statuses. A direct connection runs the slot before invokeMethod
        // returns, so the results can be checked at once. The call gives false if no slot matches
        // the name and argument types.
        ASSERT_TRUE(QMetaObject::invokeMethod(&query, "ProcessAction", Qt::DirectConnection, Q_ARG(int, query.Uid()),
                                              Q_ARG(std::queue<CommandSet>, batch)));
        EXPECT_EQ(lost, 1) << GetStringResponseStatus(failure);
        EXPECT_EQ(StateOf(query), "MirelUnknown") << GetStringResponseStatus(failure);
    }
}

TEST(MirelStates, FailedWriteDuringConfigurationReachesThePage)
{
    // The matched status is in the list too: the listener must hear of a success through the same
    // signal as of a failure.
    for (tagResponseStatus failure : {rsTimedOut, rsMismatch, rsPortError, rsMatched}) {
        QueryDevice query(__FILE__, __LINE__);
        const std::vector<char> image = TestImage();
        query.SwitchState(Event(evBatchComplete, BatchOf({Command(query, "EnterAT", rsMatched)})));
        query.SwitchState(
            Event(evBatchComplete, BatchOf({Command(query, "ReadFirstHalfEE", rsMatched, HalfReply(image, 0)),
                                            Command(query, "ReadSecondHalfEE", rsMatched, HalfReply(image, 1)),
                                            Command(query, "ExitAT", rsMatched)})));
        query.SwitchState(Event(evBeginConfigure));
        ASSERT_EQ(StateOf(query), "MirelConfigure");
        std::vector<tagResponseStatus> seen;
        // Connected after the query has reached MirelConfigure, so the batches that led there are
        // not counted and exactly one report is expected. The status kept is that of the last
        // command, "ExitAT", which carries the outcome under test.
        QObject::connect(&query, &QueryDevice::ResponseReceived,
                         [&](int, std::queue<CommandSet> b) { seen.push_back(b.back().status); });
        const std::queue<CommandSet> batch =
            BatchOf({Command(query, "EnterAT", rsMatched), Command(query, "ExitAT", failure)});
        ASSERT_TRUE(QMetaObject::invokeMethod(&query, "ProcessAction", Qt::DirectConnection, Q_ARG(int, query.Uid()),
                                              Q_ARG(std::queue<CommandSet>, batch)));
        ASSERT_EQ(seen.size(), 1u) << GetStringResponseStatus(failure);
        EXPECT_EQ(seen[0], failure);
    }
}

// One report from the port and how many signals it must cause. Both counts are zero where the
// report is to be passed over in silence.
struct PortStatusCase
{
    QSerialPort::SerialPortError status;
    bool open;
    int deviceErrors;
    int walkSteps; // an opened port starts the baud walk
};

class MirelPortStatus : public ::testing::TestWithParam<PortStatusCase>
{};

TEST_P(MirelPortStatus, PortReportsBecomeEvents)
{
    const PortStatusCase c = GetParam();
    QueryDevice query(__FILE__, __LINE__);
    int errors = 0;
    int steps = 0;
    QObject::connect(&query, &QueryDevice::DeviceError, [&](int, const SerialSettings &) { ++errors; });
    QObject::connect(&query, &QueryDevice::PortStatusSignal, [&](int, const SerialSettings &) { ++steps; });
    SerialSettings settings("ttyTest0");
    settings.Open(c.open);
    settings.Status(c.status);
    // With settings as its argument, ProcessAction takes a report about the port, not about a
    // batch of commands.
    query.ProcessAction(query.Uid(), settings);
    EXPECT_EQ(errors, c.deviceErrors);
    EXPECT_EQ(steps, c.walkSteps);
    // Holds for every case: neither an opened port nor a port error moves the query out of its
    // first state.
    EXPECT_EQ(StateOf(query), "MirelUnknown");
}

// An open port without error starts the walk, while a closed one does nothing. Framing and open
// errors are reported as device errors. Parity and resource errors cause neither signal, even
// though the port is marked open.
INSTANTIATE_TEST_SUITE_P(Statuses, MirelPortStatus,
                         ::testing::Values(PortStatusCase{QSerialPort::NoError, true, 0, 1},
                                           PortStatusCase{QSerialPort::NoError, false, 0, 0},
                                           PortStatusCase{QSerialPort::FramingError, true, 1, 0},
                                           PortStatusCase{QSerialPort::OpenError, false, 1, 0},
                                           PortStatusCase{QSerialPort::ParityError, true, 0, 0},
                                           PortStatusCase{QSerialPort::ResourceError, true, 0, 0}));

TEST(MirelInterface, EventPostedDuringProcessingRunsAfterIt)
{
    QueryDevice query(__FILE__, __LINE__);
    query.SwitchState(Event(evBatchComplete, BatchOf({Command(query, "EnterAT", rsMatched)})));
    // Contact, loss and a second contact: the search must be able to start over before the radio
    // is found.
    query.SwitchState(Event(evTimeout)); // lost again: back to MirelUnknown
    query.SwitchState(Event(evBatchComplete, BatchOf({Command(query, "EnterAT", rsMatched)})));
    const std::vector<char> image = TestImage();
    query.SwitchState(
        Event(evBatchComplete, BatchOf({Command(query, "ReadFirstHalfEE", rsMatched, HalfReply(image, 0)),
                                        Command(query, "ReadSecondHalfEE", rsMatched, HalfReply(image, 1))})));
    ASSERT_EQ(StateOf(query), "Found");

    // A page reacting to a response asks for configuration while the machine is busy.
    std::string stateInside;
    // The handler runs inside the outer Activate call. Its own event has to wait until that call
    // has finished with the current one, so the state read right after it is still Found. Running
    // it at once would change the state in the middle of a transition.
    QObject::connect(&query, &QueryDevice::ResponseReceived, [&](int, std::queue<CommandSet>) {
        query.Activate(Event(evBeginConfigure));
        stateInside = StateOf(query);
    });
    query.Activate(Event(evBatchComplete, BatchOf({Command(query, "EnterAT", rsMatched)})));
    EXPECT_EQ(stateInside, "Found");
    // The waiting event was handled before the outer Activate returned; no further call is needed
    // to set it off.
    EXPECT_EQ(StateOf(query), "MirelConfigure");
}

// The log's lines without their time stamp and category.
std::vector<std::string> LogLines()
{
    std::ifstream file(LoggerTS::Instance().LogLocation());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // Cuts after the first "] ", so a later bracket in the message stays. A line without that
        // mark is kept whole.
        const size_t text = line.find("] ");
        lines.push_back(text == std::string::npos ? line : line.substr(text + 2));
    }
    return lines;
}

// Compares whole lines: a message followed by an unwanted line number does not match.
bool HasLine(const std::vector<std::string> &lines, const std::string &text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// A line made of `prefix` and then digits only.
bool HasNumberedLine(const std::vector<std::string> &lines, const std::string &prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string &line) {
        // The length test demands at least one digit after the prefix. "Timing timeSpan 12"
        // passes, while "Timing timeSpan " alone and "Timing timeSpan 12 L34" do not.
        return line.size() > prefix.size() && line.compare(0, prefix.size(), prefix) == 0 &&
               line.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
    });
}

TEST(MirelStates, LogLinesEndWithALineNumberOnlyWhereTheyShould)
{
    LoggerTS &log = LoggerTS::Instance();
    // A log file of its own, so the lines searched for below cannot come from other tests.
    log.LogName("MirelStatesLogTest.log");
    // The trace switch is shared by the whole program; its value is kept here and put back once
    // the query is gone.
    const bool trace = LogRoute::Trace();
    LogRoute::Trace(true);
    {
        QueryDevice query(__FILE__, __LINE__);
        query.Trace(true);
        query.StartStopwatch();
        query.SwitchState(Event(evPortError));
        query.SwitchState(Event(evBatchComplete, BatchOf({Command(query, "EnterAT", rsMatched)})));
        query.PassThroughResponse(BatchOf({Command(query, "ExitAT", rsMatched)}));
    }
    LogRoute::Trace(trace);

    const std::vector<std::string> lines = LogLines();
    const std::string matched = GetStringResponseStatus(rsMatched);
    // The first two messages must end without a number, so they are matched exactly. In the other
    // three the digits vary from run to run or with the source line, so just the text before them
    // is fixed.
    EXPECT_TRUE(HasLine(lines, "NotSet experienced a Port Error."));
    EXPECT_TRUE(HasLine(lines, "Received an EnterAT commandset: NotSet"));
    EXPECT_TRUE(HasNumberedLine(lines, "Timing timeSpan "));
    EXPECT_TRUE(HasNumberedLine(lines, "NotSet returned commandset: EnterAT with status " + matched + " L"));
    EXPECT_TRUE(HasNumberedLine(lines, "NotSetReceived ExitAT: status = " + matched + " rep:  L"));
    // Sends the log back to its usual file for the tests that follow.
    log.LogName("Tunewright.log");
}

} // namespace

QUERY_TEST_MAIN()
