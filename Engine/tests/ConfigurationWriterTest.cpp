// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration write sequence and the loopback series against simulated radios.
#include <tunewright/engine/ConfigurationWriter.h>
#include "DeviceFactory.h"
#include "EventLogger.h"
#include "FullDisk.h"
#include <tunewright/engine/Ledger.h>
#include "LoggerTS.h"
#include <tunewright/engine/LoopbackRunner.h>
#include "MirelDevice.h"
#include "Preferences.h"
#include "QueryDevice.h"
#include <tunewright/engine/SearchManager.h>
#include "SimHarness.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <ostream>
#include <memory>

namespace {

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
        qunsetenv("TUNEWRIGHT_LEDGER");
        static int argc = 1;
        static char name[] = "ConfigurationWriterTest";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        Preferences::Instance().Reload();
    }
    void TearDown() override { app.reset(); }

    QTemporaryDir dir;
    std::unique_ptr<QCoreApplication> app;
};

::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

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

const char *macA = "0a1b2c3d4e01";

class ConfigurationWriterTest : public ::testing::Test
{
protected:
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
        // Wire timing, and a start-up after a reset during which the radio hears nothing.
        ASSERT_TRUE(sim.Start({radio}, {"--startup", startup}, &error))
            << "mirelsim did not start: " << error.toStdString();
        port = sim.PortPath(radio.name);
        Preferences::Instance().AddExtraPort(port);
        manager = new SearchManager();
        manager->Trace(false);
        QueryDevice *found = nullptr;
        // Only for this search: the re-find after a reset emits the signal again, long
        // after `found` is gone.
        QObject context;
        QObject::connect(manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), &context,
                         [&found](QueryDevice *q) { found = q; });
        manager->SetSearchPorts({port});
        manager->SearchAll();
        ASSERT_TRUE(WaitFor([&]() { return found != nullptr; }, 60000)) << "the radio was not found";
        query = found;
        device.reset(dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(found->DevicePtr()->Memory())));
        ASSERT_TRUE(device);
        device->SerialSets(found->FoundSettings());
    }

    // Runs the write sequence until it ends; returns how it ended. `onConfirmed` and
    // `onAccepted` run when the MAC check passed and when the radio took the image.
    QString Write(const ParametersList &list, std::function<void()> onConfirmed = {},
                  std::function<void()> onAccepted = {}, SerialSettings *refound = nullptr)
    {
        ConfigurationWriter writer(manager);
        // Short bounds: a radio that was pulled is given up on quickly.
        writer.StepTimeout(8000);
        writer.RefindTimeout(15000);
        QString outcome;
        if (onConfirmed)
            QObject::connect(&writer, &ConfigurationWriter::MacConfirmed, onConfirmed);
        if (onAccepted)
            QObject::connect(&writer, &ConfigurationWriter::WriteAccepted, onAccepted);
        QObject::connect(&writer, &ConfigurationWriter::SnapshotSaved, [&](QString path) {
            snapshotSignalled = path;
            // Saved before anything goes to the radio.
            snapshotBeforeWrite = !writeStarted;
        });
        QObject::connect(&writer, &ConfigurationWriter::RadioWritten, [&]() { outcome = "written"; });
        QObject::connect(&writer, &ConfigurationWriter::Failed, [&](QString why) { outcome = "failed: " + why; });
        QObject::connect(&writer, &ConfigurationWriter::MacMismatch,
                         [&](std::vector<char>, std::vector<char>) { outcome = "mismatch"; });
        QObject::connect(&writer, &ConfigurationWriter::WriteStarted, [&](bool q) {
            quarters = q;
            writeStarted = true;
            stateWhileWriting = manager->StateName(port);
        });
        if (!writer.Start(device.get(), list)) {
            startError = writer.StartError();
            return "not started";
        }
        WaitFor([&]() { return !outcome.isEmpty(); }, 120000);
        wasReset = writer.WasReset();
        if (refound)
            *refound = writer.RefoundSettings();
        result = writer.Result();
        accepted = writer.Accepted();
        snapshot = writer.SnapshotPath();
        differences = writer.Differences();
        headline = writer.Headline();
        reason = outcome;
        stateAfter = manager->StateName(port);
        return outcome;
    }

    // Writes the key "SECRETK" alone, changed bytes only, so the write ends inside the key
    // and its reply echoes a key byte; `start` is the first address written.
    void WriteKeyAlone(int &start)
    {
        std::vector<char> image = device->Memory();
        std::copy(key.begin(), key.end(), image.begin() + 0xD0);
        start = 0xD0;
        while (start <= 0xD6 && image[start] == device->Memory()[start])
            ++start;
        ASSERT_LE(start, 0xD6) << "the radio holds this key already";
        ConfigurationWriter writer(manager);
        QString outcome;
        QObject::connect(&writer, &ConfigurationWriter::RadioWritten, [&]() { outcome = "written"; });
        QObject::connect(&writer, &ConfigurationWriter::Failed, [&](QString why) { outcome = "failed: " + why; });
        QObject::connect(&writer, &ConfigurationWriter::MacMismatch,
                         [&](std::vector<char>, std::vector<char>) { outcome = "mismatch"; });
        ASSERT_TRUE(writer.Start(device.get(), image, true)) << writer.StartError().toStdString();
        ASSERT_TRUE(WaitFor([&]() { return !outcome.isEmpty(); }, 120000));
        EXPECT_EQ(outcome, "written");
        EXPECT_EQ(sim.Image("radio1").mid(0xD0, key.size()), key);
    }

    const QByteArray key{"SECRETK"};
    SimHarness sim;
    QString startup = "250";
    QString port;
    SearchManager *manager = nullptr;
    QueryDevice *query = nullptr;
    std::unique_ptr<MirelDevice> device;
    bool quarters = false;
    bool writeStarted = false;
    bool wasReset = false;
    bool accepted = false;
    bool snapshotBeforeWrite = false;
    ConfigurationWriter::Outcome result = ConfigurationWriter::Outcome::None;
    QString snapshot;
    QString snapshotSignalled;
    QString reason;
    QString headline;
    QString startError;
    // The query's state once the write was under way, and once it had ended.
    QString stateWhileWriting;
    QString stateAfter;
    std::vector<ConfigurationWriter::Difference> differences;
};

QByteArray Bytes(const std::vector<char> &v)
{
    return QByteArray(v.data(), static_cast<int>(v.size()));
}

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
    const QByteArray before = sim.Image("radio1");
    EXPECT_EQ(Write(list), "written");
    EXPECT_TRUE(writeStarted);
    EXPECT_FALSE(quarters);
    EXPECT_FALSE(wasReset);
    EXPECT_EQ(result, ConfigurationWriter::Outcome::Verified);
    EXPECT_TRUE(accepted);
    // The snapshot holds the image as it was before the write, under the radio's MAC address.
    EXPECT_TRUE(snapshotBeforeWrite);
    EXPECT_EQ(snapshotSignalled, snapshot);
    EXPECT_EQ(QFileInfo(snapshot).absolutePath(), QFileInfo(ConfigurationWriter::SnapshotFolder()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1-\\d{8}-\\d{6}\\.prf$").arg(macA))
                    .match(QFileInfo(snapshot).fileName())
                    .hasMatch())
        << snapshot.toStdString();
    EXPECT_EQ(Bytes(FileToMirelDeviceMemory(snapshot)).toHex(), before.toHex());
    const QByteArray image = sim.Image("radio1");
    EXPECT_EQ(static_cast<unsigned char>(image[0x76]), 77);
    EXPECT_EQ(static_cast<unsigned char>(image[0x40]), 20);
    EXPECT_EQ(image.mid(0x80, 6).toHex(), QByteArray(macA));
    // The writer takes the query into its configuration state and out again by itself.
    EXPECT_EQ(stateWhileWriting, "MirelConfigure");
    EXPECT_EQ(stateAfter, "Found");
}

// Stopped half way, a write leaves the radio's query found, ready for the next write or search.
TEST_F(ConfigurationWriterTest, ACancelledWriteLeavesTheQueryFound)
{
    // At 2400 baud the write's blocks take about a second on the wire.
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 2400, false, {"sysid=3"})));
    ConfigurationWriter writer(manager);
    bool started = false;
    QObject::connect(&writer, &ConfigurationWriter::WriteStarted, [&](bool) { started = true; });
    ParametersList list = device->Export();
    list.systemId.value = 12;
    ASSERT_TRUE(writer.Start(device.get(), list)) << writer.StartError().toStdString();
    ASSERT_TRUE(WaitFor([&]() { return started; }, 60000));
    ASSERT_EQ(writer.Step(), ConfigurationWriter::WriteStep::Write);
    EXPECT_EQ(manager->StateName(port), "MirelConfigure");
    writer.Cancel();
    EXPECT_EQ(writer.Result(), ConfigurationWriter::Outcome::Cancelled);
    EXPECT_EQ(manager->StateName(port), "Found");
}

TEST_F(ConfigurationWriterTest, SwappedRadioIsDetectedByItsMacAndNothingIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"channel=20"})));
    // Another radio now sits on the port.
    ASSERT_TRUE(sim.Control("set radio1 mac=0a1b2c3d4e99").startsWith("ok"));
    const QByteArray before = sim.Image("radio1");
    ParametersList list = device->Export();
    list.rfChannel.value = 40;
    EXPECT_EQ(Write(list), "mismatch");
    EXPECT_FALSE(writeStarted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(result, ConfigurationWriter::Outcome::WrongRadio);
    EXPECT_EQ(sim.Image("radio1").toHex(), before.toHex());
    EXPECT_EQ(stateAfter, "Found");
}

TEST_F(ConfigurationWriterTest, AnImageOfAnotherRadioIsRefusedBeforeAnySnapshot)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"channel=20"})));
    const QByteArray before = sim.Image("radio1");
    std::vector<char> image = device->Memory();
    image[0x40] = 33;
    image[0x85] = static_cast<char>(image[0x85] ^ 0x01);
    ConfigurationWriter writer(manager);
    EXPECT_FALSE(writer.Start(device.get(), image, true));
    EXPECT_TRUE(writer.StartError().contains("not for this radio")) << writer.StartError().toStdString();
    EXPECT_TRUE(writer.SnapshotPath().isEmpty());
    EXPECT_FALSE(writer.Busy());
    // Cut short, too.
    image = device->Memory();
    image.resize(200);
    EXPECT_FALSE(writer.Start(device.get(), image, false));
    EXPECT_EQ(sim.Image("radio1").toHex(), before.toHex());
    EXPECT_EQ(sim.Writes("radio1"), QStringList());
}

// Someone planted a dangling link at the name the next snapshot takes: the snapshot would
// have carried the radio's image (its key too) to wherever the link points. The write is
// refused with the reason before anything is sent to the radio.
TEST_F(ConfigurationWriterTest, DanglingLinkAtTheNextSnapshotNameStopsTheWriteBeforeTheRadio)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"channel=20"})));
    QTemporaryDir elsewhere;
    const QDir backups(ConfigurationWriter::SnapshotFolder());
    const QDateTime now = QDateTime::currentDateTime();
    QStringList planted;
    for (int s = 0; s < 10; ++s) {
        const QString name = QStringLiteral("%1-%2.prf").arg(macA, now.addSecs(s).toString("yyyyMMdd-HHmmss"));
        ASSERT_TRUE(QFile::link(elsewhere.filePath(name), backups.filePath(name)));
        planted << backups.filePath(name);
    }
    const QByteArray before = sim.Image("radio1");
    ParametersList list = device->Export();
    list.rfChannel.value = 40;

    ConfigurationWriter writer(manager);
    bool anythingSent = false;
    QObject::connect(&writer, &ConfigurationWriter::MacConfirmed, [&]() { anythingSent = true; });
    QObject::connect(&writer, &ConfigurationWriter::WriteStarted, [&](bool) { anythingSent = true; });
    EXPECT_FALSE(writer.Start(device.get(), list));
    const QString why = writer.StartError();
    EXPECT_TRUE(why.contains("nothing written")) << why.toStdString();
    EXPECT_TRUE(why.contains("link")) << why.toStdString();
    EXPECT_TRUE(std::any_of(planted.begin(), planted.end(), [&](const QString &p) { return why.contains(p); }))
        << why.toStdString();
    EXPECT_FALSE(anythingSent);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_EQ(sim.Image("radio1").toHex(), before.toHex());
    EXPECT_EQ(sim.Writes("radio1"), QStringList());
    for (const QString &path : planted)
        QFile::remove(path);
}

// Another radio (another MAC address) takes the port at a point of the sequence.
struct SwapRow
{
    const char *name;
    bool afterAcceptance; // swapped once the image was taken, else before the write
    ConfigurationWriter::Outcome result;
    bool accepted;
};

void PrintTo(const SwapRow &row, std::ostream *os)
{
    *os << row.name;
}

class ConfigurationWriterSwapTest : public ConfigurationWriterTest, public ::testing::WithParamInterface<SwapRow>
{};

TEST_P(ConfigurationWriterSwapTest, AnotherMacAddressIsCaughtRightBeforeTheWriteAndOnTheReadBack)
{
    const SwapRow row = GetParam();
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"channel=20"})));
    ParametersList list = device->Export();
    list.rfChannel.value = 41;
    QByteArray afterSwap;
    const auto swap = [&]() {
        EXPECT_TRUE(sim.Control("set radio1 mac=0a1b2c3d4e99").startsWith("ok"));
        afterSwap = sim.Image("radio1");
    };
    if (row.afterAcceptance)
        EXPECT_EQ(Write(list, {}, swap), "mismatch") << reason.toStdString();
    else
        EXPECT_EQ(Write(list, swap), "mismatch") << reason.toStdString();
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(accepted, row.accepted);
    ASSERT_EQ(afterSwap.size(), 256);
    // Swapped before the write: the check inside the write's session stopped it, nothing changed.
    if (!row.afterAcceptance) {
        EXPECT_EQ(sim.Image("radio1").toHex(), afterSwap.toHex());
        EXPECT_EQ(device->RfChannel(), 20u);
    } else
        EXPECT_EQ(static_cast<unsigned char>(sim.Image("radio1")[0x40]), 41);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ConfigurationWriterSwapTest,
    ::testing::Values(SwapRow{"BeforeTheWrite", false, ConfigurationWriter::Outcome::WrongRadio, false},
                      SwapRow{"BeforeTheReadBack", true, ConfigurationWriter::Outcome::WrongRadio, true}),
    [](const ::testing::TestParamInfo<SwapRow> &info) { return std::string(info.param.name); });

TEST_F(ConfigurationWriterTest, BytesReadBackUnlikeThoseWrittenAreNamed)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"channel=20", "sysid=3"})));
    ParametersList list = device->Export();
    list.systemId.value = 9;
    // The radio changes its channel on its own once it took the image.
    const QString outcome =
        Write(list, {}, [&]() { EXPECT_TRUE(sim.Control("set radio1 channel=5").startsWith("ok")); });
    EXPECT_TRUE(outcome.startsWith("failed")) << outcome.toStdString();
    EXPECT_EQ(result, ConfigurationWriter::Outcome::VerifyMismatch);
    EXPECT_TRUE(accepted);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0], (ConfigurationWriter::Difference{0x40, 20, 5}));
    EXPECT_TRUE(reason.contains("0x40 written 14, read 05")) << reason.toStdString();
    EXPECT_TRUE(reason.contains(snapshot)) << reason.toStdString();
}

TEST_F(ConfigurationWriterTest, RadioWithParityIsWrittenInQuartersAndFoundAgainWithoutParity)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 57600, true)));
    ASSERT_EQ(device->SerialSets().Parity(), QSerialPort::MarkParity);
    ParametersList list = device->Export();
    list.parity.value = false;
    list.baudRate.value = "19200";
    EXPECT_EQ(Write(list), "written") << reason.toStdString();
    EXPECT_TRUE(quarters);
    EXPECT_TRUE(wasReset);
    EXPECT_EQ(result, ConfigurationWriter::Outcome::Verified);
    const QByteArray image = sim.Image("radio1");
    EXPECT_EQ(static_cast<unsigned char>(image[0x6F]), 0xFF);
    EXPECT_EQ(image.mid(0x42, 2), QByteArray::fromHex("f400"));
    EXPECT_EQ(device->SerialSets().Baud(), 19200);
    EXPECT_EQ(device->SerialSets().Parity(), QSerialPort::NoParity);
    EXPECT_EQ(manager->StateName(port), "Found");
}

// A changed-only write of a new key ends inside the key, so its reply echoes a key byte:
// the traffic log shows "**" for that byte as for the key bytes the write carried.
TEST_F(ConfigurationWriterTest, ANewKeyWrittenAloneNeverReachesTheTrafficLog)
{
    const std::string oldName = EventLogger::Instance().Name();
    const std::string oldDir =
        QFileInfo(QString::fromStdString(EventLogger::Instance().Location())).absolutePath().toStdString();
    QTemporaryDir logs;
    EventLogger::Instance().Location("Traffic", logs.path().toStdString());
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false)));
    int start = 0;
    ASSERT_NO_FATAL_FAILURE(WriteKeyAlone(start));
    const QString echo =
        QStringLiteral("%1 %2 ").arg(start, 2, 16, QChar('0')).arg(0xD7 - start, 2, 16, QChar('0')).toUpper();

    // Every byte received, in order, whatever pieces the log lines cut the replies into.
    QString traffic;
    QString rx;
    auto readLogs = [&]() {
        EventLogger::Instance().Flush();
        traffic.clear();
        QStringList received;
        for (const QString &name : QDir(logs.path()).entryList({"*.log"}, QDir::Files)) {
            QFile file(QDir(logs.path()).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromLatin1(file.readAll());
            traffic += text;
            for (const QString &line : text.split('\n')) {
                const int at = line.indexOf(" RX ");
                if (at >= 0)
                    received << line.mid(line.indexOf(": ", at) + 2).split(' ', Qt::SkipEmptyParts);
            }
        }
        rx = received.join(' ');
    };
    // Received bytes reach the log once the line has been quiet a moment.
    WaitFor(
        [&]() {
            readLogs();
            return rx.contains(echo + "**") || rx.contains(echo + "4B");
        },
        30000);
    EventLogger::Instance().Location(oldName, oldDir);
    EXPECT_TRUE(rx.contains(echo + "**")) << traffic.toStdString();
    EXPECT_FALSE(rx.contains(echo + "4B")) << traffic.toStdString();
    EXPECT_FALSE(traffic.contains("53 45 43 52 45 54 4B")) << traffic.toStdString();
    EXPECT_FALSE(traffic.contains("SECRETK")) << traffic.toStdString();
}

// The same write with every trace on: the port, engine and query trace lines show the
// start of each reply, and the echoed key byte there as "**", never as hex or as a character.
TEST_F(ConfigurationWriterTest, ANewKeyWrittenAloneNeverReachesTheTraceLines)
{
    LoggerTS &log = LoggerTS::Instance();
    const std::string oldDir = log.LogPath();
    const std::string oldName = QFileInfo(QString::fromStdString(log.LogLocation())).fileName().toStdString();
    const bool oldTrace = LogRoute::Trace();
    QTemporaryDir logs;
    log.LogPath(logs.path().toStdString());
    log.LogName("Trace.log");
    LogRoute::Trace(true);
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false)));
    manager->Trace(true);
    int start = 0;
    ASSERT_NO_FATAL_FAILURE(WriteKeyAlone(start));
    manager->Trace(false);
    LogRoute::Trace(oldTrace);
    log.LogPath(oldDir);
    log.LogName(oldName);

    QFile file(logs.filePath("Trace.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const QByteArray echo = QStringLiteral("%1 %2 ")
                                .arg(start, 2, 16, QChar('0'))
                                .arg(0xD7 - start, 2, 16, QChar('0'))
                                .toUpper()
                                .toLatin1();
    // The echo as the log once showed it: its address and count as characters, the count a
    // control character written \xNN, then the key's last byte.
    const QByteArray echoAsCharacters = QByteArray(1, char(start)) + "\\x" +
                                        QByteArray::number(0xD7 - start, 16).rightJustified(2, '0').toUpper() + "K";
    EXPECT_TRUE(text.contains("Got - " + echo + "**")) << text.toStdString();
    EXPECT_FALSE(text.contains(echo + "4B")) << text.toStdString();
    EXPECT_FALSE(text.contains(echoAsCharacters)) << text.toStdString();
    EXPECT_FALSE(text.contains("53 45 43 52 45 54 4B")) << text.toStdString();
    EXPECT_FALSE(text.contains("SECRETK")) << text.toStdString();
}

// A radio whose rate was written without a reset answers at its old rate while its memory
// names another. A write that keeps the stored rate still resets it, so that it is found
// again at the rate its memory names instead of changing rate at its next power cycle.
TEST_F(ConfigurationWriterTest, RadioAnsweringAtAnotherRateThanItsMemoryNamesIsResetToIt)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"sysid=3"})));
    const SerialSettings line = device->SerialSets();
    ASSERT_EQ(line.Baud(), 115200);

    // The rate code and its timing byte go to the radio, with no reset after them.
    std::unique_ptr<MirelDevice> stored(
        dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(device->Memory())));
    ASSERT_TRUE(stored);
    stored->BaudRate("57600");
    ASSERT_EQ(stored->BaudRate(), "57600");
    const CommandSet rate = stored->WriteBlock("WriteRate", 0x42, 0x58 - 0x42 + 1);
    ASSERT_FALSE(rate.Empty());
    std::queue<CommandSet> batch;
    batch.push(stored->CommandDefinitions().value("EnterAT"));
    batch.push(rate);
    batch.push(stored->CommandDefinitions().value("ExitAT"));
    std::queue<std::queue<CommandSet>> list;
    list.push(batch);
    bool answered = false;
    tagResponseStatus status = rsNotSent;
    QObject context;
    QObject::connect(manager, &SearchManager::BatchResponse, &context, [&](std::queue<CommandSet> reply) {
        answered = true;
        status = ConfigurationWriter::BatchOutcome(reply);
    });
    ASSERT_TRUE(manager->IssueCommand(port, list));
    ASSERT_TRUE(WaitFor([&]() { return answered; }, 20000));
    ASSERT_EQ(status, rsMatched);
    ASSERT_EQ(sim.Image("radio1").mid(0x42, 2), QByteArray::fromHex("fc00"))
        << sim.Image("radio1").toHex().toStdString();
    ASSERT_TRUE(sim.Control("list").contains(",115200,")) << sim.Control("list").toStdString();

    // The model as a search of this radio reads it: the stored rate, the line rate found.
    device->Memory(stored->Memory());
    device->SerialSets(line);
    ASSERT_EQ(device->BaudRate(), "57600");
    ParametersList settings = device->Export();
    settings.systemId.value = 21;
    SerialSettings refound;
    EXPECT_EQ(Write(settings, {}, {}, &refound), "written") << reason.toStdString();
    EXPECT_TRUE(wasReset);
    EXPECT_EQ(result, ConfigurationWriter::Outcome::Verified);
    EXPECT_EQ(refound.Baud(), 57600);
    EXPECT_EQ(device->SerialSets().Baud(), 57600);
    EXPECT_TRUE(sim.Control("list").contains(",57600,")) << sim.Control("list").toStdString();
    EXPECT_EQ(static_cast<unsigned char>(sim.Image("radio1")[0x76]), 21);
}

// Every rate and parity change of every model, over radios with wire timing that take a
// realistic while (or a slow second) to start again after their reset: each is found again
// where it now answers, the write is verified, and the outcome says where it was found.
struct ChangeRow
{
    const char *name;
    const char *model;
    int baud;
    bool parity;
    const char *newBaud;
    bool newParity;
    const char *startup = "250"; // mirelsim --startup
};

void PrintTo(const ChangeRow &row, std::ostream *os)
{
    *os << row.name;
}

class ConfigurationWriterChangeTest : public ConfigurationWriterTest, public ::testing::WithParamInterface<ChangeRow>
{};

TEST_P(ConfigurationWriterChangeTest, RadioIsFoundAgainAtItsNewSettings)
{
    const ChangeRow row = GetParam();
    startup = row.startup;
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio(row.model, row.baud, row.parity, {"sysid=3"})));
    ParametersList list = device->Export();
    list.baudRate.value = row.newBaud;
    list.parity.value = row.newParity;
    list.systemId.value = 21;
    SerialSettings refound;
    EXPECT_EQ(Write(list, {}, {}, &refound), "written") << reason.toStdString();
    EXPECT_TRUE(wasReset);
    EXPECT_EQ(result, ConfigurationWriter::Outcome::Verified);
    const int baud = std::stoi(row.newBaud);
    const QSerialPort::Parity parity = row.newParity ? QSerialPort::MarkParity : QSerialPort::NoParity;
    EXPECT_EQ(refound.Baud(), baud);
    EXPECT_EQ(refound.Parity(), parity);
    EXPECT_EQ(ConfigurationWriter::LineText(refound),
              QStringLiteral("%1 baud, %2").arg(baud).arg(row.newParity ? "mark parity" : "no parity"));
    EXPECT_EQ(device->SerialSets().Baud(), baud);
    EXPECT_EQ(device->SerialSets().Parity(), parity);
    EXPECT_EQ(device->ParityMode(), row.newParity);
    EXPECT_EQ(static_cast<unsigned char>(sim.Image("radio1")[0x76]), 21);
    EXPECT_EQ(manager->StateName(port), "Found");
}

INSTANTIATE_TEST_SUITE_P(
    Models, ConfigurationWriterChangeTest,
    ::testing::Values(ChangeRow{"TQ6620_9600_to_57600", "TQ6620", 9600, false, "57600", false},
                      ChangeRow{"TQ6620_115200_to_57600", "TQ6620", 115200, false, "57600", false},
                      ChangeRow{"TQ6620_parity_on", "TQ6620", 57600, false, "57600", true},
                      ChangeRow{"TQ6620_57600_to_4800_keeping_parity", "TQ6620", 57600, true, "4800", true},
                      ChangeRow{"TQ6680_38400_to_19200", "TQ6680", 38400, false, "19200", false},
                      ChangeRow{"TQ6680_parity_off", "TQ6680", 115200, true, "115200", false},
                      ChangeRow{"TQ6680_115200_to_2400", "TQ6680", 115200, false, "2400", false},
                      ChangeRow{"HJ5530_115200_to_9600", "HJ5530", 115200, false, "9600", false},
                      ChangeRow{"HJ5530_parity_on", "HJ5530", 115200, false, "115200", true},
                      ChangeRow{"HJ5530_57600_to_38400_keeping_parity", "HJ5530", 57600, true, "38400", true},
                      ChangeRow{"HJ5530_19200_to_115200", "HJ5530", 19200, false, "115200", false},
                      ChangeRow{"WN318_57600_to_38400", "WN318", 57600, false, "38400", false},
                      ChangeRow{"WN318_parity_on", "WN318", 115200, false, "115200", true},
                      ChangeRow{"WN318_parity_off_and_57600", "WN318", 115200, true, "57600", false},
                      ChangeRow{"WN318_9600_to_1200", "WN318", 9600, false, "1200", false},
                      ChangeRow{"TQ6620_slow_start_115200_to_57600", "TQ6620", 115200, false, "57600", false, "1000"}),
    [](const ::testing::TestParamInfo<ChangeRow> &info) { return std::string(info.param.name); });

// The radio is pulled after a number of bytes of the write sequence: the MAC check,
// guarded write session (EnterAT 6, MAC read 4, two blocks of 132, ExitAT 5 bytes),
// hard reset (8) and the re-find or read-back.
struct UnplugRow
{
    const char *name;
    int bytes;
    bool newBaud;
    ConfigurationWriter::Outcome result;
    const char *reasonPart;
    bool imageChanged;
};

void PrintTo(const UnplugRow &row, std::ostream *os)
{
    *os << row.name;
}

class ConfigurationWriterUnplugTest : public ConfigurationWriterTest, public ::testing::WithParamInterface<UnplugRow>
{};

TEST_P(ConfigurationWriterUnplugTest, PulledRadioEndsWithAnHonestFailureAndTheSnapshotNamed)
{
    const UnplugRow row = GetParam();
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"sysid=3"})));
    const QByteArray before = sim.Image("radio1");
    ASSERT_TRUE(sim.Control(QStringLiteral("unplug-after radio1 %1").arg(row.bytes)).startsWith("ok"));
    ParametersList list = device->Export();
    list.systemId.value = 12;
    if (row.newBaud)
        list.baudRate.value = "57600";
    const QString outcome = Write(list);
    EXPECT_TRUE(outcome.startsWith("failed")) << outcome.toStdString();
    EXPECT_EQ(result, row.result) << reason.toStdString();
    EXPECT_TRUE(reason.contains(row.reasonPart)) << reason.toStdString();
    ASSERT_FALSE(snapshot.isEmpty());
    EXPECT_EQ(Bytes(FileToMirelDeviceMemory(snapshot)).toHex(), before.toHex());
    if (row.result != ConfigurationWriter::Outcome::NothingWritten) {
        EXPECT_TRUE(reason.contains(snapshot)) << reason.toStdString();
    }
    EXPECT_EQ(static_cast<unsigned char>(sim.Image("radio1")[0x76]), row.imageChanged ? 12 : 3);
    // The model shows what the radio holds: the old image when the radio did not take the new one.
    EXPECT_EQ(device->SystemId(), row.imageChanged ? 12u : 3u);
    EXPECT_NE(stateAfter, "MirelConfigure");
}

INSTANTIATE_TEST_SUITE_P(
    Points, ConfigurationWriterUnplugTest,
    ::testing::Values(
        UnplugRow{"DuringTheMacCheck", 8, false, ConfigurationWriter::Outcome::NothingWritten, "nothing written",
                  false},
        UnplugRow{"DuringTheFirstBlock", 15 + 10 + 60, false, ConfigurationWriter::Outcome::WriteFailed,
                  "may hold part of the new settings", false},
        UnplugRow{"DuringTheReadBack", 15 + 10 + 264 + 5 + 8, false, ConfigurationWriter::Outcome::NotConfirmed,
                  "accepted the new settings but did not answer when its memory was read back", true},
        UnplugRow{"DuringTheRefindAtANewRate", 15 + 10 + 264 + 5 + 8 + 3, true,
                  ConfigurationWriter::Outcome::NotConfirmed,
                  "accepted the new settings but was not found again at 57600 baud; it may need a power cycle", true}),
    [](const ::testing::TestParamInfo<UnplugRow> &info) { return std::string(info.param.name); });

// A radio pulled after the first block is unsure until written again: the snapshot of its
// settings from before stays named, a write while its port is gone starts nothing, and once
// it is plugged in again the next write searches the port again, writes and verifies.
TEST_F(ConfigurationWriterTest, APulledRadioIsWrittenAgainOnceItsPortIsBack)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"sysid=3"})));
    ASSERT_TRUE(sim.Control(QStringLiteral("unplug-after radio1 %1").arg(15 + 10 + 132 + 20)).startsWith("ok"));
    ParametersList list = device->Export();
    list.systemId.value = 12;
    EXPECT_TRUE(Write(list).startsWith("failed"));
    EXPECT_EQ(result, ConfigurationWriter::Outcome::WriteFailed);
    EXPECT_TRUE(headline.contains("partly written")) << headline.toStdString();
    const QString first = snapshot;
    EXPECT_EQ(ConfigurationWriter::PendingRecovery(device->MacAddress()), first);
    ASSERT_TRUE(WaitFor([&]() { return !manager->Reachable(port); }, 10000)) << manager->StateName(port).toStdString();

    // Still unplugged: nothing starts, and the snapshot from before stays the one to restore.
    EXPECT_EQ(Write(list), "not started");
    EXPECT_TRUE(startError.contains("is not there")) << startError.toStdString();
    EXPECT_EQ(ConfigurationWriter::PendingRecovery(device->MacAddress()), first);

    ASSERT_TRUE(sim.Control("plug radio1").startsWith("ok"));
    EXPECT_EQ(Write(list), "written") << reason.toStdString();
    EXPECT_EQ(result, ConfigurationWriter::Outcome::Verified);
    EXPECT_EQ(headline, "Settings saved");
    EXPECT_EQ(static_cast<unsigned char>(sim.Image("radio1")[0x76]), 12);
    EXPECT_TRUE(ConfigurationWriter::PendingRecovery(device->MacAddress()).isEmpty());
    EXPECT_TRUE(manager->Reachable(port));
    // The snapshot of the first attempt still holds the settings from before it.
    EXPECT_EQ(FileToMirelDeviceMemory(first)[0x76], 3);
}

struct CompareRow
{
    const char *name;
    QByteArray written;
    QByteArray read;
    std::vector<ConfigurationWriter::Difference> differences;
    QString text;
};

void PrintTo(const CompareRow &row, std::ostream *os)
{
    *os << row.name;
}

class ConfigurationWriterCompareTest : public ::testing::TestWithParam<CompareRow>
{};

TEST_P(ConfigurationWriterCompareTest, NamesEveryByteReadBackUnlikeTheOneWritten)
{
    const CompareRow row = GetParam();
    const std::vector<char> written(row.written.begin(), row.written.end());
    const std::vector<char> read(row.read.begin(), row.read.end());
    const auto differences = ConfigurationWriter::Compare(written, read);
    EXPECT_EQ(differences, row.differences);
    EXPECT_EQ(ConfigurationWriter::Describe(differences, 2), row.text);
}

using D = ConfigurationWriter::Difference;
INSTANTIATE_TEST_SUITE_P(
    Images, ConfigurationWriterCompareTest,
    ::testing::Values(CompareRow{"Same", QByteArray::fromHex("0102ff"), QByteArray::fromHex("0102ff"), {}, ""},
                      CompareRow{"OneByte",
                                 QByteArray::fromHex("0102ff"),
                                 QByteArray::fromHex("0103ff"),
                                 {D{1, 2, 3}},
                                 "0x01 written 02, read 03"},
                      CompareRow{"ShortReply",
                                 QByteArray::fromHex("0102ff"),
                                 QByteArray::fromHex("01"),
                                 {D{1, 2, -1}, D{2, 0xff, -1}},
                                 "0x01 written 02, read nothing; 0x02 written ff, read nothing"},
                      CompareRow{"ManyBytes",
                                 QByteArray::fromHex("000000"),
                                 QByteArray::fromHex("808182"),
                                 {D{0, 0, 0x80}, D{1, 0, 0x81}, D{2, 0, 0x82}},
                                 "0x00 written 00, read 80; 0x01 written 00, read 81; and 1 more"}),
    [](const ::testing::TestParamInfo<CompareRow> &info) { return std::string(info.param.name); });

// A TQ6620 known only from a memory image holding its part number and MAC address A.
std::unique_ptr<MirelDevice> SnapshotRadio()
{
    std::vector<char> image(256, '\0');
    const QByteArray mac = QByteArray::fromHex(macA);
    std::copy(mac.begin(), mac.end(), image.begin() + 0x80);
    const std::string part = "6620TQ0200R0101";
    std::copy(part.begin(), part.end(), image.begin() + 0x90);
    return std::unique_ptr<MirelDevice>(dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(image)));
}

TEST(ConfigurationWriterSnapshots, TheNewestTwentyOfEachRadioAreKept)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ConfigurationWriter::SnapshotFolder(folder.path());
    // 25 older snapshots of this radio, one minute apart, and two of another radio.
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < 25; ++i) {
        const QString path = folder.filePath(QStringLiteral("%1-old%2.prf").arg(macA).arg(i, 2, 10, QLatin1Char('0')));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        ASSERT_TRUE(f.setFileTime(start.addSecs(60 * i), QFileDevice::FileModificationTime));
    }
    for (const char *other : {"0a1b2c3d4e77-a.prf", "0a1b2c3d4e77-b.prf"}) {
        QFile f(folder.filePath(other));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(start, QFileDevice::FileModificationTime));
    }
    std::unique_ptr<MirelDevice> device = SnapshotRadio();
    QString error;
    QString path;
    if (device)
        path = ConfigurationWriter::SaveSnapshot(*device, error);
    ConfigurationWriter::SnapshotFolder(QString());
    ASSERT_TRUE(device) << "no model for the test image";
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();

    QStringList mine = QDir(folder.path()).entryList({QStringLiteral("%1-*.prf").arg(macA)}, QDir::Files, QDir::Name);
    EXPECT_EQ(mine.size(), ConfigurationWriter::snapshotsKept);
    EXPECT_TRUE(mine.contains(QFileInfo(path).fileName()));
    // The six oldest went; the other radio's stay.
    EXPECT_FALSE(mine.contains(QStringLiteral("%1-old05.prf").arg(macA)));
    EXPECT_TRUE(mine.contains(QStringLiteral("%1-old06.prf").arg(macA)));
    EXPECT_EQ(QDir(folder.path()).entryList({"0a1b2c3d4e77-*.prf"}, QDir::Files).size(), 2);
}

// A disk that fills up half-way through the snapshot (a file size limit stands in for
// it) gives no snapshot at all: a cut-short file would later be offered as the settings
// to restore.
TEST(ConfigurationWriterSnapshots, AFullDiskLeavesNoCutShortSnapshot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<MirelDevice> device = SnapshotRadio();
    ASSERT_TRUE(device) << "no model for the test image";

    ConfigurationWriter::SnapshotFolder(folder.path());
    QString error;
    const QString path = WithDiskFullAfter(100, [&] { return ConfigurationWriter::SaveSnapshot(*device, error); });
    ConfigurationWriter::SnapshotFolder(QString());

    EXPECT_EQ(path, QString());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

struct LoopbackRuleRow
{
    int runsLeft;
    int total;
    int criteria;
    int failures;
    bool goOn;
};

void PrintTo(const LoopbackRuleRow &row, std::ostream *os)
{
    *os << "left" << row.runsLeft << "_of" << row.total << "_criteria" << row.criteria << "_failures" << row.failures;
}

class LoopbackContinueTest : public ::testing::TestWithParam<LoopbackRuleRow>
{};

TEST_P(LoopbackContinueTest, StopsOnceThePassMarkIsOutOfReach)
{
    const LoopbackRuleRow row = GetParam();
    EXPECT_EQ(LoopbackRunner::ShouldContinue(row.runsLeft, row.total, row.criteria, row.failures), row.goOn);
}

INSTANTIATE_TEST_SUITE_P(Rules, LoopbackContinueTest,
                         ::testing::Values(LoopbackRuleRow{49, 50, 95, 1, true},   // 0.02 <= 0.05
                                           LoopbackRuleRow{48, 50, 95, 2, true},   // 0.04
                                           LoopbackRuleRow{47, 50, 95, 3, false},  // 0.06: early stop
                                           LoopbackRuleRow{0, 50, 95, 0, false},   // all runs done
                                           LoopbackRuleRow{1, 20, 0, 19, true},    // criteria 0 tolerates all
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
{};

TEST_P(LoopbackPassTest, PassNeedsStrictlyMoreThanTheCriteria)
{
    const PassRow row = GetParam();
    EXPECT_EQ(LoopbackRunner::PassRule(row.successes, row.total, row.criteria), row.passed);
}

INSTANTIATE_TEST_SUITE_P(Rules, LoopbackPassTest,
                         ::testing::Values(PassRow{20, 20, 95, true}, PassRow{19, 20, 95, false},
                                           PassRow{20, 20, 100, false}, PassRow{48, 50, 95, true},
                                           PassRow{0, 0, 0, false}, PassRow{1, 2, 50, false}, PassRow{2, 3, 50, true}));

TEST_F(ConfigurationWriterTest, LoopbackSeriesPassesOnCleanEcho)
{
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false)));
    ASSERT_TRUE(LoopbackRunner::EnterLoopback(manager, port.toStdString()));
    LoopbackRunner runner(manager);
    bool finished = false;
    bool passed = false;
    QObject::connect(&runner, &LoopbackRunner::Finished, [&](bool ok, int, int) {
        finished = true;
        passed = ok;
    });
    ASSERT_TRUE(runner.Start(device.get(), 10, 95));
    ASSERT_TRUE(WaitFor([&]() { return finished; }, 60000));
    EXPECT_TRUE(passed);
    EXPECT_EQ(runner.Successes(), 10);
    EXPECT_EQ(runner.Failures(), 0);
    EXPECT_TRUE(LoopbackRunner::LeaveLoopback(manager, port.toStdString()));
    EXPECT_EQ(manager->StateName(port), "Found");
}

// The ledger keeps every write with the snapshot it can be undone with, every refusal and
// every loopback series, as the user saw them.
TEST_F(ConfigurationWriterTest, WritesRefusalsAndLoopbackSeriesLeaveTheirEventsInTheLedger)
{
    const QDateTime start = QDateTime::currentDateTimeUtc();
    ASSERT_NO_FATAL_FAILURE(FindRadio(Radio("TQ6620", 115200, false, {"channel=20"})));
    ParametersList list = device->Export();
    list.rfChannel.value = 33;
    ASSERT_EQ(Write(list), "written");

    Ledger::Filter since;
    since.since = start;
    QList<LedgerEvent> events = Ledger::Default().Find(since);
    ASSERT_EQ(events.size(), 2);
    const LedgerEvent &saved = events[0];
    const LedgerEvent &write = events[1];
    EXPECT_EQ(saved.operation, Ledger::opSnapshot);
    EXPECT_EQ(saved.snapshot, snapshot);
    EXPECT_EQ(write.operation, Ledger::opWrite);
    EXPECT_EQ(write.outcome, "written and verified");
    EXPECT_EQ(write.undoEvent, saved.id);
    EXPECT_EQ(write.port, port);
    EXPECT_EQ(write.mac, "0A:1B:2C:3D:4E:01");
    EXPECT_EQ(write.model, "TQ6620");
    EXPECT_EQ(write.settingsBefore.value("channel").toString(), "20");
    EXPECT_EQ(write.settingsAfter.value("channel").toString(), "33");
    const QByteArray image = sim.Image("radio1");
    EXPECT_EQ(write.imageAfter, Ledger::Digest(std::vector<char>(image.begin(), image.end())));
    EXPECT_NE(write.imageBefore, write.imageAfter);

    // Another radio on the port: refused, nothing written, and said so.
    ASSERT_TRUE(sim.Control("set radio1 mac=0a1b2c3d4e99").startsWith("ok"));
    list.rfChannel.value = 40;
    ASSERT_EQ(Write(list), "mismatch");
    events = Ledger::Default().Find(since);
    ASSERT_EQ(events.size(), 4);
    EXPECT_TRUE(events[3].outcome.startsWith("refused")) << events[3].outcome.toStdString();
    EXPECT_TRUE(events[3].settingsAfter.isEmpty());
    ASSERT_TRUE(sim.Control("set radio1 mac=0a1b2c3d4e01").startsWith("ok"));

    EXPECT_EQ(manager->StateName(port), "Found");
    ASSERT_TRUE(LoopbackRunner::EnterLoopback(manager, port.toStdString()));
    LoopbackRunner runner(manager);
    bool finished = false;
    QObject::connect(&runner, &LoopbackRunner::Finished, [&](bool, int, int) { finished = true; });
    ASSERT_TRUE(runner.Start(device.get(), 5, 95));
    ASSERT_TRUE(WaitFor([&]() { return finished; }, 60000));
    LoopbackRunner::LeaveLoopback(manager, port.toStdString());
    Ledger::Filter loopbacks = since;
    loopbacks.operation = Ledger::opLoopback;
    events = Ledger::Default().Find(loopbacks);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].outcome, "PASS");
    EXPECT_EQ(events[0].details.value("runs").toInt(), 5);
    EXPECT_EQ(events[0].details.value("passes").toInt(), 5);
    EXPECT_DOUBLE_EQ(events[0].details.value("percentage").toDouble(), 100.0);

    // A hard reset, as the manual page makes it.
    bool resetDone = false;
    bool resetOk = false;
    QObject::connect(&runner, &LoopbackRunner::HardResetDone, [&](QString, bool ok) {
        resetDone = true;
        resetOk = ok;
    });
    ASSERT_TRUE(runner.HardReset(device.get()));
    ASSERT_TRUE(WaitFor([&]() { return resetDone; }, 60000));
    EXPECT_TRUE(resetOk);
    Ledger::Filter resets = since;
    resets.operation = Ledger::opHardReset;
    events = Ledger::Default().Find(resets);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].outcome, "reset and found again");
    EXPECT_EQ(events[0].mac, "0A:1B:2C:3D:4E:01");
}

} // namespace
