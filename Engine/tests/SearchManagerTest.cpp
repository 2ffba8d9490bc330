// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/SearchManager.h>
#include "EngineTestSupport.h"

#include "Device.h"
#include "DeviceFactory.h"
#include <tunewright/engine/DevicesFound.h>
#include "ErrorType.h"
#include "LoggerTS.h"
#include "Preferences.h"
#include "QueryDevice.h"
#include "SimHarness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Everything the manager announced.
struct SearchRecord
{
    // One entry stands for a whole search, not for a port: with three ports to search, only the
    // first is announced.
    std::vector<QString> begun;
    // A radio that is found again is recorded again, with the same pointer, so the size counts
    // announcements and not radios.
    std::vector<QueryDevice *> found;
    std::vector<std::string> notFound;
    // A count instead of a flag, so that a test can wait for a second search with complete > 1 and
    // notice a completion announced twice.
    int complete = 0;
    std::vector<std::queue<CommandSet>> responses;

    // Has to be called before the search starts, because a search with nothing to do completes
    // inside SearchAll and its signal would be missed. The lambdas keep a pointer to this record,
    // so it must stay at its address while signals arrive.
    void Watch(SearchManager &manager)
    {
        QObject::connect(&manager, &SearchManager::SearchBegun, [this](QString port) { begun.push_back(port); });
        QObject::connect(&manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound),
                         [this](QueryDevice *dev) { found.push_back(dev); });
        // QOverload picks the signal by its argument types. Without a receiver object the lambda
        // runs directly in the emitting thread, so the two streams can be passed by reference.
        QObject::connect(
            &manager,
            QOverload<std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                &SearchManager::DeviceNotFound),
            [this](std::string port, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds) {
                notFound.push_back(port);
            });
        QObject::connect(&manager, &SearchManager::SearchComplete, [this] { ++complete; });
        QObject::connect(&manager, &SearchManager::BatchResponse,
                         [this](std::queue<CommandSet> batch) { responses.push_back(batch); });
    }
};

// Base of the tests with simulated radios. Start comes first in a test: it launches the simulator,
// fills ports in the order of the radios given, so that ports[0] belongs to the first one, and
// empties the error list that TearDown looks at.
class SearchManagerTest : public ::testing::Test
{
protected:
    // Has to return void, because ASSERT_TRUE leaves the function with a plain return.
    void Start(const QList<SimHarness::Radio> &radios)
    {
        ASSERT_TRUE(StartSimulated(sim, radios, ports));
        // The list belongs to the test application and outlives a single test, so entries from
        // before this point would otherwise fail TearDown.
        EngineTestApp::errors.clear();
    }

    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    void TearDown() override { EXPECT_TRUE(EngineTestApp::errors.empty()) << EngineTestApp::errors.front(); }

    SimHarness sim;
    QList<QString> ports;
};

// Two radios at different rates answer and the third port stays silent. The silent one must not
// keep the search from completing, nor make it complete twice.
TEST_F(SearchManagerTest, TwoRadiosAndASilentPortCompleteTheSearch)
{
    Start({MakeRadio("alpha", "TQ6620", 115200), MakeRadio("beta", "WN318", 9600),
           MakeRadio("mute", "TQ6620", 115200, {"silent=on"})});
    SearchManager manager;
    manager.Trace(false);
    manager.SetSearchPorts(ports);
    SearchRecord rec;
    rec.Watch(manager);

    manager.SearchAll();
    // The wait also ends on an error, so a broken run reports at once. The limit is longer than in
    // the other tests because the silent port is given up only after the walk over the settings.
    ASSERT_TRUE(WaitUntil([&] { return rec.complete > 0 || !EngineTestApp::errors.empty(); }, 180000))
        << "found " << manager.FoundCount() << ", errors " << manager.ErrorCount();

    EXPECT_EQ(rec.begun, std::vector<QString>{ports[0]});
    EXPECT_EQ(rec.complete, 1);
    EXPECT_EQ(manager.FoundCount(), 2);
    // A silent port counts as an error as well as being announced as not found; two found and one
    // error account for the three queries.
    EXPECT_EQ(manager.ErrorCount(), 1);
    EXPECT_EQ(manager.Queries().size(), 3);
    EXPECT_EQ(rec.notFound, std::vector<std::string>{ports[2].toStdString()});
    ASSERT_EQ(rec.found.size(), 2u);

    QueryDevice *alpha = manager.FindQueryDevice(ports[0]);
    QueryDevice *beta = manager.FindQueryDevice(ports[1]);
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(alpha->FoundSettings().Baud(), 115200);
    EXPECT_EQ(beta->FoundSettings().Baud(), 9600);
    EXPECT_EQ(beta->DevicePtr()->Family(), "WN318");
    // A query can be looked up by port name or by Uid, and both ways must lead to the same object.
    EXPECT_EQ(manager.FindQueryDevice(beta->Uid()), beta);
    EXPECT_EQ(manager.PortNameOf(beta->Uid()), ports[1]);

    EXPECT_EQ(manager.StateName(ports[0]), "Found");
    EXPECT_EQ(manager.StateName(ports[1]), "Found");
    EXPECT_EQ(manager.StateName(ports[2]), "MirelUnknown");
}

// Follows one radio from the first search through a ping, a configuration and a closed port to a
// second search. Each step starts from the state the one before left, so their order matters.
TEST_F(SearchManagerTest, CommandsAndEventsReachAFoundRadioByPortName)
{
    Start({MakeRadio("alpha", "TQ6680", 57600)});
    SearchManager manager;
    manager.Trace(false);
    manager.SetSearchPorts(ports);
    SearchRecord rec;
    rec.Watch(manager);
    const QString port = ports[0];
    const QString nowhere = "/dev/tunewright-no-such-port";

    // The port has not been searched yet, so the manager answers as it does below for a port that
    // does not exist.
    EXPECT_EQ(manager.StateName(port), "Unknown Device");
    LoggerTS &log = LoggerTS::Instance();
    // The log gets a file name of its own before the search starts, so that the found line is
    // written to the file read below.
    log.LogName("SearchManagerLogTest.log");
    LogRoute::Events(true);
    manager.SearchSpecific(port);
    ASSERT_TRUE(WaitUntil([&] { return rec.complete > 0 || !EngineTestApp::errors.empty(); }));
    EXPECT_EQ(manager.FoundCount(), 1);
    EXPECT_EQ(manager.StateName(port), "Found");
    {
        // The found line ends with the port, without a line number.
        std::ifstream file(log.LogLocation());
        // The extra parentheses around the first iterator keep the compiler from reading this as
        // the declaration of a function.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(" found on " + port.toStdString() + "\n"), std::string::npos) << text;
    }
    // The logger is a single shared instance, so later tests would go on writing to this test's
    // file without the change of name.
    log.LogName("Tunewright.log");

    QueryDevice *query = manager.FindQueryDevice(port);
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(manager.IssueCommand(nowhere, query->DevicePtr()->CreatePing()));
    // True means only that the command was accepted. The answer comes later through BatchResponse,
    // hence the wait.
    EXPECT_TRUE(manager.IssueCommand(port, query->DevicePtr()->CreatePing()));
    ASSERT_TRUE(WaitUntil([&] { return !rec.responses.empty(); }));
    std::queue<CommandSet> batch = rec.responses.front();
    // One ping comes back as a batch of two commands, EnterAT and ExitAT. The size is asserted
    // first because front() and back() are undefined on an empty queue.
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch.front().Name(), "EnterAT");
    EXPECT_EQ(batch.back().Name(), "ExitAT");
    EXPECT_EQ(batch.back().status, rsMatched);

    EXPECT_FALSE(manager.SwitchState(nowhere, MirelEvent(SerialSettings::Invalid, evBeginConfigure, 0)));
    EXPECT_TRUE(manager.SwitchState(port, MirelEvent(SerialSettings::Invalid, evBeginConfigure, 0)));
    EXPECT_EQ(manager.StateName(port), "MirelConfigure");
    // Activate is the second way to send an event. It has to take the query out of the
    // configuration just as SwitchState took it in.
    manager.Activate(port.toStdString(), MirelEvent(SerialSettings::Invalid, evFinished, 0));
    EXPECT_EQ(manager.StateName(port), "Found");
    EXPECT_EQ(manager.StateName(nowhere), "Unknown Device");
    EXPECT_EQ(manager.PortNameOf(0), "Not Found");

    // A closed port sends the found radio back to the unknown state.
    manager.ClosePort(port);
    ASSERT_TRUE(WaitUntil([&] { return manager.StateName(port) == "MirelUnknown"; }));

    // A later search reuses the port's query and finds the radio again.
    manager.SearchAll();
    ASSERT_TRUE(WaitUntil([&] { return rec.complete > 1 || !EngineTestApp::errors.empty(); }));
    EXPECT_EQ(rec.begun, std::vector<QString>{port});
    EXPECT_EQ(manager.Queries().size(), 1);
    // There were two announcements, one for each search, yet the query is the same and FoundCount
    // stays at 1.
    ASSERT_EQ(rec.found.size(), 2u);
    EXPECT_EQ(rec.found[1], query);
    EXPECT_EQ(manager.FoundCount(), 1);
    EXPECT_EQ(manager.StateName(port), "Found");
}

// A page's configuration events reach a query only in a state that takes them: a query
// whose port was closed or lost refuses them without throwing.
TEST_F(SearchManagerTest, EventsAreOfferedOnlyToAStateThatTakesThem)
{
    Start({MakeRadio("alpha", "TQ6620", 115200)});
    SearchManager manager;
    manager.Trace(false);
    SearchRecord rec;
    rec.Watch(manager);
    const QString port = ports[0];
    EXPECT_FALSE(manager.Reachable(port));
    // Nothing has been searched, so there is no query to take the event; the answer is false and
    // not an exception.
    EXPECT_FALSE(manager.Offer(port, MirelEvent(SerialSettings::Invalid, evBeginConfigure, 0)));
    manager.SearchSpecific(port);
    ASSERT_TRUE(WaitUntil([&] { return rec.complete > 0 || !EngineTestApp::errors.empty(); }));
    EXPECT_TRUE(manager.Reachable(port));
    EXPECT_TRUE(manager.Offer(port, MirelEvent(SerialSettings::Invalid, evBeginConfigure, 0)));
    EXPECT_EQ(manager.StateName(port), "MirelConfigure");
    // A radio being configured still counts as reachable, otherwise the set would drop it in the
    // middle of the work.
    EXPECT_TRUE(manager.Reachable(port));
    // The found set keeps the radio while it is there.
    QueryDevice *query = manager.FindQueryDevice(port);
    ASSERT_NE(query, nullptr);
    // The set gets a device of its own, built from the same memory, so that the set and the query
    // do not hold the same object.
    Device *radio = DeviceFactory::Get().CreateDevice(query->DevicePtr()->Memory());
    ASSERT_NE(radio, nullptr);
    radio->SerialSets(query->FoundSettings());
    DevicesFound found;
    found.Add(query->FoundSettings(), radio, true);
    EXPECT_TRUE(found.DropUnreachable(manager).isEmpty());
    EXPECT_EQ(found.Count(), 1);

    // The cable is pulled while the query is still in MirelConfigure, so the loss has to be
    // noticed outside the Found state too.
    ASSERT_TRUE(sim.Control("unplug alpha").startsWith("ok"));
    ASSERT_TRUE(WaitUntil([&] { return manager.StateName(port) == "MirelUnknown"; }));
    EXPECT_FALSE(manager.Reachable(port));
    // The return value names the ports of the dropped radios, and the same call takes them out of
    // the set.
    EXPECT_EQ(found.DropUnreachable(manager), QList<QString>{port});
    EXPECT_EQ(found.Count(), 0);
    // The loop variable is an int, so each event is cast back to the enum that MirelEvent takes.
    for (int event : {evFinished, evBeginConfigure, evHardReset, evStartLoopback})
        EXPECT_FALSE(manager.Offer(port, MirelEvent(SerialSettings::Invalid, static_cast<tagMirelEvents>(event), 0)))
            << event;
    EXPECT_EQ(manager.StateName(port), "MirelUnknown");
    EXPECT_FALSE(manager.Offer("/dev/tunewright-no-such-port", MirelEvent(SerialSettings::Invalid, evFinished, 0)));
}

// Uses no simulator and so no fixture, which means it has to clear and check the error list
// itself. A port that cannot be opened must still end the search, with one DeviceError and one
// completion.
TEST(SearchManager, PortErrorOnTheOnlyPortCompletesTheSearch)
{
    EngineTestApp::errors.clear();
    SearchManager manager;
    manager.Trace(false);
    SearchRecord rec;
    rec.Watch(manager);
    std::vector<SerialSettings> portErrors;
    QObject::connect(&manager, QOverload<SerialSettings>::of(&SearchManager::DeviceError),
                     [&](SerialSettings settings) { portErrors.push_back(settings); });

    const QString missing = "/dev/tunewright-no-such-port";
    manager.SearchSpecific(missing);
    ASSERT_TRUE(WaitUntil([&] { return rec.complete > 0 || !EngineTestApp::errors.empty(); }));
    EXPECT_TRUE(EngineTestApp::errors.empty()) << EngineTestApp::errors.front();
    ASSERT_EQ(portErrors.size(), 1u);
    EXPECT_EQ(portErrors[0].PortName(), missing.toStdString());
    EXPECT_NE(portErrors[0].Status(), QSerialPort::NoError);
    EXPECT_EQ(manager.ErrorCount(), 1);
    EXPECT_EQ(manager.FoundCount(), 0);
    EXPECT_EQ(rec.complete, 1);
    EXPECT_EQ(manager.StateName(missing), "MirelUnknown");
}

// SearchAll passes over a port that does not exist: no query is made, no start is announced, and
// the completion arrives before the call returns, so there is no wait. SearchSpecific with the
// same name does try the port and reports an error.
TEST(SearchManager, NothingToSearchCompletesAtOnce)
{
    SearchManager manager;
    manager.Trace(false);
    manager.SetSearchPorts({"/dev/tunewright-no-such-port"});
    SearchRecord rec;
    rec.Watch(manager);
    manager.SearchAll();
    EXPECT_EQ(rec.complete, 1);
    EXPECT_TRUE(rec.begun.empty());
    EXPECT_TRUE(manager.Queries().isEmpty());
}

} // namespace

int main(int argc, char **argv)
{
    // Short enough for a walk over 32 settings within half a minute, long enough for the
    // port thread's pauses on a busy machine.
    return RunEngineTests(argc, argv, 600);
}
