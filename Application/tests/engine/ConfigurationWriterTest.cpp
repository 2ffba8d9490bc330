// The configuration write sequence and the loopback series against simulated radios.
#include "ConfigurationWriter.h"
#include "DeviceFactory.h"
#include "LoopbackRunner.h"
#include "MirelDevice.h"
#include "MirelEvent.h"
#include "Preferences.h"
#include "QueryDevice.h"
#include "SearchManager.h"
#include "SimHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

namespace {

// Checks the configuration write and the loopback series against a simulated radio, and the two
// loopback rules on plain numbers. The environment points settings and data at a temporary folder
// before the tests run. A radio test first calls FindRadio, which starts the simulator, searches
// its port, builds the device object and sends the port evBeginConfigure; Write relies on that
// manager and device. Write runs a writer until a signal names the outcome, and the tests compare
// that outcome, the flags left in the fixture and the bytes of the radio's memory.
class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Never the user's own settings or data; a short reply timeout keeps searches quick.
        QFile settings(dir.filePath("settings.ini"));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[General]\nCommTimeout=200\n");
        settings.close();
        qputenv("TUNEWRIGHT_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
        qputenv("TUNEWRIGHT_DATA_DIR", dir.filePath("data").toUtf8());
        qunsetenv("TUNEWRIGHT_EXTRA_PORTS");
        // QCoreApplication keeps references to argc and argv, so they must outlive this call;
        // hence the statics.
        static int argc = 1;
        static char name[] = "ConfigurationWriterTest";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        // Must follow the file and the variables above, so that the reload meets the test's
        // settings file.
        Preferences::Instance().Reload();
    }
    // The application goes here, while the run is still in order; googletest owns the environment
    // object and deletes it later.
    void TearDown() override { app.reset(); }

    QTemporaryDir dir;
    std::unique_ptr<QCoreApplication> app;
};

::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// Polls `done` while a nested event loop runs for about 10 ms per round, so timers and signals are
// delivered meanwhile. A condition that already holds returns at once, and the last call of `done`
// counts one that came true in the final round.
bool WaitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Lower case matters: the tests compare it with QByteArray::toHex(), which writes lower-case
// digits. Twelve digits make the six bytes found at 0x80.
const char *macA = "0a1b2c3d4e01";

class ConfigurationWriterTest : public ::testing::Test
{
protected:
    // Runs even when FindRadio stopped early, so `manager` may still be null. The ports are closed
    // before the manager goes, and `sim`, a member, is destroyed only after this returns.
    void TearDown() override
    {
        device.reset();
        if (manager) {
            manager->CloseAll();
            delete manager;
        }
    }

    // Starts the simulator and finds its one radio; the model object is `device`.
    void FindRadio(SimHarness::Radio radio)
    {
        QString error;
        ASSERT_TRUE(sim.Start({radio}, {"--no-timing"}, &error)) << "mirelsim did not start: " << error.toStdString();
        port = sim.PortPath(radio.name);
        Preferences::Instance().AddExtraPort(port);
        manager = new SearchManager();
        manager->Trace(false);
        QueryDevice *found = nullptr;
        QObject::connect(manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound),
                         [&found](QueryDevice *q) { found = q; });
        // Limits the search to the simulated port, so serial ports of the machine are not probed.
        manager->SetSearchPorts({port});
        manager->SearchAll();
        ASSERT_TRUE(WaitFor([&]() { return found != nullptr; }, 60000)) << "the radio was not found";
        query = found;
        device.reset(dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(found->DevicePtr()->Memory())));
        // Null when the factory makes no device of the memory or one that is not a MirelDevice.
        ASSERT_TRUE(device);
        // The device object is built from memory alone; the baud rate and parity the search
        // succeeded with are handed over here.
        device->SerialSets(found->FoundSettings());
        manager->Activate(port.toStdString(), MirelEvent(std::queue<CommandSet>(), evBeginConfigure, 0));
    }

    // Runs the write sequence until it ends; returns how it ended.
    QString Write(const ParametersList &list)
    {
        ConfigurationWriter writer(manager);
        // Empty means still running. After a timeout it stays empty, which matches none of the
        // expected outcomes.
        QString outcome;
        QObject::connect(&writer, &ConfigurationWriter::RadioWritten, [&]() { outcome = "written"; });
        QObject::connect(&writer, &ConfigurationWriter::Failed, [&](QString why) { outcome = "failed: " + why; });
        QObject::connect(&writer, &ConfigurationWriter::MacMismatch,
                         [&](std::vector<char>, std::vector<char>) { outcome = "mismatch"; });
        // The flags live in the fixture because the tests read them after the writer is gone; they
        // keep their false defaults when no write starts.
        QObject::connect(&writer, &ConfigurationWriter::WriteStarted, [&](bool q) { quarters = q; writeStarted = true; });
        // A refused start gets its own text, so it can't pass for a "failed: ..." outcome.
        if (!writer.Start(device.get(), list))
            return "not started";
        WaitFor([&]() { return !outcome.isEmpty(); }, 120000);
        wasReset = writer.WasReset();
        return outcome;
    }

    SimHarness sim;
    QString port;
    SearchManager *manager = nullptr;
    QueryDevice *query = nullptr;
    std::unique_ptr<MirelDevice> device;
    bool quarters = false;
    bool writeStarted = false;
    bool wasReset = false;
};

// The name is fixed: the tests address the simulator's radio as "radio1". `extra` takes key=value
// settings such as "channel=20".
SimHarness::Radio Radio(const QString &model, int baud, bool parity, QStringList extra = {})
{
    SimHarness::Radio r;
    r.name = "radio1";
    r.model = model;
    r.baud = baud;
    r.parity = parity;
    r.mac = macA;
    r.extra = extra;
    return r;
}

TEST_F(ConfigurationWriterTest, SystemIdChangeWritesHalvesWithoutReset)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"sysid=3", "channel=20"})));
    ParametersList list = device->Export();
    list.systemId.value = 77;
    EXPECT_EQ(Write(list), "written");
    EXPECT_TRUE(writeStarted);
    EXPECT_FALSE(quarters);
    EXPECT_FALSE(wasReset);
    const QByteArray image = sim.Image("radio1");
    EXPECT_EQ(static_cast<unsigned char>(image[0x76]), 77);
    // The channel given at start must survive a write that changes only the system id.
    EXPECT_EQ(static_cast<unsigned char>(image[0x40]), 20);
    EXPECT_EQ(image.mid(0x80, 6).toHex(), QByteArray(macA));
}

TEST_F(ConfigurationWriterTest, SwappedRadioIsDetectedByItsMacAndNothingIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"channel=20"})));
    // Another radio now sits on the port.
    ASSERT_TRUE(sim.Control("set radio1 mac=0a1b2c3d4e99").startsWith("ok"));
    // Taken after the MAC was changed, so a difference at the end can come only from the writer.
    // The device object still holds the MAC ending in 01 while the radio now answers with 99.
    const QByteArray before = sim.Image("radio1");
    ParametersList list = device->Export();
    list.rfChannel.value = 40;
    EXPECT_EQ(Write(list), "mismatch");
    EXPECT_FALSE(writeStarted);
    EXPECT_EQ(sim.Image("radio1").toHex(), before.toHex());
}

TEST_F(ConfigurationWriterTest, RadioWithParityIsWrittenInQuartersAndFoundAgainWithoutParity)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 57600, true)));
    // Makes sure the radio was really found with parity; otherwise the quarters expected below
    // would prove nothing.
    ASSERT_EQ(device->SerialSets().Parity(), QSerialPort::MarkParity);
    ParametersList list = device->Export();
    list.parity.value = false;
    // Parity and baud rate change together, so the radio must be found again on settings that
    // differ in both from those it was found with.
    list.baudRate.value = "19200";
    EXPECT_EQ(Write(list), "written");
    EXPECT_TRUE(quarters);
    EXPECT_TRUE(wasReset);
    const QByteArray image = sim.Image("radio1");
    // The cast is needed: where char is signed, the byte 0xFF would compare as -1, not 255.
    EXPECT_EQ(static_cast<unsigned char>(image[0x6F]), 0xFF);
    EXPECT_EQ(image.mid(0x42, 2), QByteArray::fromHex("f400"));
    // The device object must follow the radio to its new settings, not keep 57600 with mark
    // parity.
    EXPECT_EQ(device->SerialSets().Baud(), 19200);
    EXPECT_EQ(device->SerialSets().Parity(), QSerialPort::NoParity);
    EXPECT_EQ(manager->StateName(port), "Found");
}

TEST_F(ConfigurationWriterTest, UnansweredWriteEndsWithFailure)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false)));
    // The MAC check passes; the radio goes quiet during the write.
    ASSERT_TRUE(sim.Control("unplug-after radio1 60").startsWith("ok"));
    ParametersList list = device->Export();
    list.systemId.value = 12;
    // Only the start is compared, as the reason follows it. A run that timed out returns an empty
    // text and fails here too.
    EXPECT_TRUE(Write(list).startsWith("failed")) << "a write to an unplugged radio must fail";
}

struct LoopbackRuleRow
{
    int runsLeft;
    int total;
    int criteria;
    int failures;
    bool goOn;
};

// googletest finds this by argument type and uses it to show the row in messages.
void PrintTo(const LoopbackRuleRow &row, std::ostream *os)
{
    *os << "left" << row.runsLeft << "_of" << row.total << "_criteria" << row.criteria << "_failures" << row.failures;
}

class LoopbackContinueTest : public ::testing::TestWithParam<LoopbackRuleRow>
{
};

TEST_P(LoopbackContinueTest, StopsOnceThePassMarkIsOutOfReach)
{
    const LoopbackRuleRow row = GetParam();
    EXPECT_EQ(LoopbackRunner::ShouldContinue(row.runsLeft, row.total, row.criteria, row.failures), row.goOn);
}

// The share of failures, failures / total, is held against (100 - criteria) / 100. With criteria 0
// that limit is 1, so 19 failures in 20 runs, 0.95, still go on.
INSTANTIATE_TEST_SUITE_P(Rules, LoopbackContinueTest,
                         ::testing::Values(LoopbackRuleRow{49, 50, 95, 1, true},  // 0.02 <= 0.05
                                           LoopbackRuleRow{48, 50, 95, 2, true},  // 0.04
                                           LoopbackRuleRow{47, 50, 95, 3, false}, // 0.06: early stop
                                           LoopbackRuleRow{0, 50, 95, 0, false},  // all runs done
                                           LoopbackRuleRow{1, 20, 0, 19, true},   // criteria 0 tolerates all
                                           LoopbackRuleRow{-1, 0, 95, 0, false})); // run count 0: one run only

struct PassRow
{
    int successes;
    int total;
    int criteria;
    bool passed;
};

void PrintTo(const PassRow &row, std::ostream *os)
{
    *os << row.successes << "_of" << row.total << "_criteria" << row.criteria;
}

class LoopbackPassTest : public ::testing::TestWithParam<PassRow>
{
};

TEST_P(LoopbackPassTest, PassNeedsStrictlyMoreThanTheCriteria)
{
    const PassRow row = GetParam();
    EXPECT_EQ(LoopbackRunner::PassRule(row.successes, row.total, row.criteria), row.passed);
}

// Reaching the mark is not enough: 19 of 20 is exactly 95 % and fails, 48 of 50 is 96 % and
// passes. So criteria 100 can't be met even by 20 of 20, and zero runs don't pass.
INSTANTIATE_TEST_SUITE_P(Rules, LoopbackPassTest,
                         ::testing::Values(PassRow{20, 20, 95, true}, PassRow{19, 20, 95, false},
                                           PassRow{20, 20, 100, false}, PassRow{48, 50, 95, true},
                                           PassRow{0, 0, 0, false}, PassRow{1, 2, 50, false}, PassRow{2, 3, 50, true}));

TEST_F(ConfigurationWriterTest, LoopbackSeriesPassesOnCleanEcho)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false)));
    // Ends the configuring that FindRadio began, before the port enters loopback.
    manager->Activate(port.toStdString(), MirelEvent(std::queue<CommandSet>(), evFinished, 0));
    ASSERT_TRUE(LoopbackRunner::EnterLoopback(manager, port.toStdString()));
    LoopbackRunner runner(manager);
    bool finished = false;
    bool passed = false;
    QObject::connect(&runner, &LoopbackRunner::Finished, [&](bool ok, int, int) {
        finished = true;
        passed = ok;
    });
    // With 10 runs and criteria 95 one failure is already too many: 9 of 10 is 90 %.
    ASSERT_TRUE(runner.Start(device.get(), 10, 95));
    ASSERT_TRUE(WaitFor([&]() { return finished; }, 60000));
    EXPECT_TRUE(passed);
    EXPECT_EQ(runner.Successes(), 10);
    EXPECT_EQ(runner.Failures(), 0);
    // Leaving must bring the port back to the state "Found", which the next line checks.
    EXPECT_TRUE(LoopbackRunner::LeaveLoopback(manager, port.toStdString()));
    EXPECT_EQ(manager->StateName(port), "Found");
}

} // namespace
