// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/SearchManager.h>
#include "EngineTestSupport.h"

#include "ErrorType.h"
#include "Preferences.h"
#include "QueryDevice.h"
#include "SimHarness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The manager's reports, in arrival order, as "found PORT", "reset PORT", "notfound PORT".
struct Timeline
{
    std::vector<std::string> events;
    int complete = 0;
    // Stays at -1 until a completion arrives, so a search that never finished cannot pass for one
    // that found nothing.
    int foundAtComplete = -1;
    int errorsAtComplete = -1;

    // Must be called before SearchAll, since events emitted earlier are not recorded. The lambdas
    // hold this object's address, so it has to stay in place while the manager can still emit.
    void Watch(SearchManager &manager)
    {
        QObject::connect(&manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound),
                         [this](QueryDevice *dev) { events.push_back("found " + dev->PortName()); });
        QObject::connect(
            &manager,
            QOverload<std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                &SearchManager::DeviceReset),
            [this](std::string port, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds) {
                events.push_back("reset " + port);
            });
        QObject::connect(
            &manager,
            QOverload<std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                &SearchManager::DeviceNotFound),
            [this](std::string port, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds) {
                events.push_back("notfound " + port);
            });
        // The counts are copied while the signal is being delivered, so the tests compare what the
        // manager reported at that moment, not what it holds after later events.
        QObject::connect(&manager, &SearchManager::SearchComplete, [this, &manager]() {
            ++complete;
            foundAtComplete = manager.FoundCount();
            errorsAtComplete = manager.ErrorCount();
        });
    }

    // Gives the position of the first match, or events.size() for an event that never came. With
    // two events recorded, a missing one yields 2 and so sorts behind everything that did arrive.
    size_t IndexOf(const std::string &event) const
    {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == event)
                return i;
        return events.size();
    }
};

// The parameter is the sequential setting: true searches one port after another, false all
// together. Each TEST_P body runs once for either value.
class ParallelSearch : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        Preferences::Instance().SequentialSearch(GetParam());
        // Each search starts from the usual walk.
        Preferences::Instance().RememberLineSettings(false);
        // The error list is static and outlives a test, so leftovers from the one before would
        // fail this one in TearDown.
        EngineTestApp::errors.clear();
    }

    void TearDown() override
    {
        // Preferences is one shared instance. TearDown runs even after a fatal assertion, so the
        // next test does not inherit this one's settings.
        Preferences::Instance().SequentialSearch(false);
        Preferences::Instance().RememberLineSettings(true);
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(EngineTestApp::errors.empty()) << EngineTestApp::errors.front();
    }

    // A failed ASSERT_TRUE leaves only this helper, not the test that called it; callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Start(const QList<SimHarness::Radio> &radios) { ASSERT_TRUE(StartSimulated(sim, radios, ports)); }

    SimHarness sim;
    // The tests index this in the order of the radios given to Start: ports[0] belongs to the
    // first one.
    QList<QString> ports;
};

TEST_P(ParallelSearch, EveryPortStartsAtOnceUnlessSequential)
{
    ASSERT_NO_FATAL_FAILURE(Start({MakeRadio("a"), MakeRadio("b"), MakeRadio("c"), MakeRadio("d")}));
    SearchManager manager;
    manager.Trace(false);
    manager.SetSearchPorts(ports);
    Timeline timeline;
    timeline.Watch(manager);

    manager.SearchAll();
    // Ports are started before SearchAll returns: all of them, or only the first.
    EXPECT_EQ(manager.Queries().size(), GetParam() ? 1 : 4);

    ASSERT_TRUE(WaitUntil([&] { return timeline.complete > 0; }));
    // One more round of events lets a second completion arrive before the count is compared with
    // 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(timeline.complete, 1);
    EXPECT_EQ(timeline.foundAtComplete, 4);
    EXPECT_EQ(timeline.errorsAtComplete, 0);
    // Finished queries stay in the list: a sequential run starts with one entry and ends with
    // four.
    EXPECT_EQ(manager.Queries().size(), 4);
    for (const QString &port : ports)
        EXPECT_EQ(manager.StateName(port), "Found") << port.toStdString();
}

TEST_P(ParallelSearch, RadioBehindASilentPortIsFoundWithoutWaitingForItsWalk)
{
    // The silent port comes first on purpose, because in a sequential search only a port ahead of
    // the radio can delay it.
    ASSERT_NO_FATAL_FAILURE(Start({MakeRadio("mute", "TQ6620", 115200, {"silent=on"}), MakeRadio("radio")}));
    SearchManager manager;
    manager.Trace(false);
    manager.SetSearchPorts(ports);
    Timeline timeline;
    timeline.Watch(manager);

    manager.SearchAll();
    ASSERT_TRUE(WaitUntil([&] { return timeline.complete > 0; }));
    const std::string found = "found " + ports[1].toStdString();
    const std::string gaveUp = "notfound " + ports[0].toStdString();
    const std::string resetAttempt = "reset " + ports[0].toStdString();
    // Both events must exist before their order means anything. If "notfound" were the only event,
    // at 0, the missing "found" would give 1, and the sequential check 1 > 0 would pass without a
    // radio.
    ASSERT_LT(timeline.IndexOf(found), timeline.events.size());
    ASSERT_LT(timeline.IndexOf(gaveUp), timeline.events.size());
    if (GetParam()) {
        // One after another: the radio waits for the silent port's whole walk.
        EXPECT_GT(timeline.IndexOf(found), timeline.IndexOf(gaveUp));
    } else {
        // Together: the radio is listed before the silent port even tries a reset.
        EXPECT_LT(timeline.IndexOf(found), timeline.IndexOf(resetAttempt));
    }
    EXPECT_EQ(timeline.complete, 1);
    EXPECT_EQ(timeline.foundAtComplete, 1);
    // A port that never answers counts as an error, yet the search still completes, and only once.
    EXPECT_EQ(timeline.errorsAtComplete, 1);
}

INSTANTIATE_TEST_SUITE_P(Order, ParallelSearch, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // This becomes the last part of the test's name, where GoogleTest
                             // accepts only letters, digits and underscores.
                             return std::string(info.param ? "Sequential" : "Parallel");
                         });

} // namespace

int main(int argc, char **argv)
{
    // A silent port's two walks and its reset pass stay within seconds.
    return RunEngineTests(argc, argv, 200);
}
