// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransportTestSupport.h"

#include "PortManager.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

// The port manager drives the slave side of a pseudo-terminal; the test plays
// the far end on the master side.
class PortManagerPty : public ::testing::Test
{
protected:
    // Both spies are attached before the thread starts, so a signal sent early in its run already
    // has a receiver.
    void SetUp() override
    {
        ASSERT_TRUE(pty.Ok()) << "cannot create a pseudo-terminal";
        manager = std::make_unique<PortManager>();
        status = std::make_unique<QueuedSpy>(manager.get(), &PortManager::PortStatus);
        newData = std::make_unique<QueuedSpy>(manager.get(), &PortManager::NewData);
        manager->start();
    }

    // The spies go before the manager they were built on. Resetting an empty pointer does nothing,
    // so a test may destroy any of the three itself and still pass through here.
    void TearDown() override
    {
        status.reset();
        newData.reset();
        manager.reset();
    }

    SerialSettings At(int baud, QSerialPort::Parity parity = QSerialPort::NoParity) const
    {
        return SerialSettings(pty.SlavePath().toStdString(), baud, QSerialPort::Data8, parity);
    }

    // A PortStatus report carries the success flag at 0, the settings at 1 and the port error at
    // 2.
    SerialSettings StatusAt(int i) const { return status->at(i).at(1).value<SerialSettings>(); }
    bool SuccessAt(int i) const { return status->at(i).at(0).toBool(); }

    // Waits for the next PortStatus report and returns its index.
    int NextStatus()
    {
        // Only reports beyond this count end the wait, so each earlier report must be consumed
        // before the next request or the index will belong to the wrong one. A timeout gives -1,
        // which callers must check before indexing the spy.
        const int before = status->count();
        if (!QTest::qWaitFor([&] { return status->count() > before; }, 5000))
            return -1;
        return before;
    }

    // True needs a report in time, its success flag and settings marked open. The index is tested
    // first, so a timeout never reaches the spy.
    bool OpenAt(const SerialSettings &s)
    {
        manager->ChangeSettings(s);
        const int i = NextStatus();
        return i >= 0 && SuccessAt(i) && StatusAt(i).Open();
    }

    // What arrived within the wait; the caller compares it with what was sent.
    QByteArray Received(int count)
    {
        // Each poll drains the manager until it hands back an empty element. Bytes beyond the
        // requested count are kept, and a timeout returns what came so far, so a comparison by the
        // caller shows both surplus and loss.
        QByteArray all;
        (void)QTest::qWaitFor(
            [&] {
                for (DataElement chunk = manager->GetCurrentData(); !chunk.Empty(); chunk = manager->GetCurrentData()) {
                    chunkSizes << int(chunk.Size());
                    all.append(chunk.Data().data(), int(chunk.Size()));
                }
                return all.size() >= count;
            },
            5000);
        return all;
    }

    static speed_t Speed(const termios &t) { return cfgetospeed(&t); }

    // Declared first and therefore destroyed last, so the terminal outlives the manager that uses
    // it.
    PtyPair pty;
    std::unique_ptr<PortManager> manager;
    std::unique_ptr<QueuedSpy> status;
    std::unique_ptr<QueuedSpy> newData;
    // Filled by Received() and never cleared there, so it grows over several calls within one
    // test. Each test gets a new fixture and starts with an empty list.
    QList<int> chunkSizes;
};

TEST_F(PortManagerPty, BaudChangeReconfiguresTheOpenPortInPlace)
{
    ASSERT_TRUE(OpenAt(At(115200)));
    EXPECT_EQ(Speed(pty.Line()), speed_t(B115200));
    EXPECT_EQ(manager->MinimumPause(), 31111);

    // The base pause of the polling loop follows the rate: 0.7 x 512 characters, capped.
    struct Step
    {
        int baud;
        speed_t speed;
        int pause;
    };
    // The steps go down and up again, so the rate and pause must be recomputed in both directions.
    // At 1200 the pause is the cap of 500000 instead of the uncapped 2986666.
    for (const Step &step : {Step{9600, B9600, 373333}, Step{1200, B1200, 500000}, Step{57600, B57600, 62222}}) {
        manager->ChangeSettings(At(step.baud));
        const int i = NextStatus();
        ASSERT_GE(i, 0) << step.baud;
        EXPECT_TRUE(SuccessAt(i));
        EXPECT_EQ(StatusAt(i).Baud(), step.baud);
        EXPECT_TRUE(StatusAt(i).Open());
        EXPECT_EQ(status->at(i).at(2).value<QSerialPort::SerialPortError>(), QSerialPort::NoError);
        EXPECT_EQ(Speed(pty.Line()), step.speed);
        EXPECT_EQ(manager->Settings().Baud(), step.baud);
        EXPECT_EQ(manager->MinimumPause(), step.pause) << step.baud;
    }
    // Never closed on the way: every report said open.
    for (int i = 0; i < status->count(); ++i)
        EXPECT_TRUE(SuccessAt(i)) << i;

    // Still the same open descriptor: data flows at the last rate.
    const QByteArray out = QByteArray::fromHex("cc c0 00 80");
    ASSERT_EQ(manager->ClientSendingData(std::vector<char>(out.begin(), out.end())), tagSendStatus::ssQueued);
    EXPECT_EQ(pty.Read(out.size()), out);
}

TEST_F(PortManagerPty, SameSettingsOnOpenPortReportOpenWithoutReopening)
{
    ASSERT_TRUE(OpenAt(At(115200)));
    // The copy comes from the manager and not from At(), so it carries the open flag as well and
    // equals the current settings in full.
    SerialSettings same = manager->Settings();
    ASSERT_TRUE(same.Open());
    manager->ChangeSettings(same);
    const int i = NextStatus();
    ASSERT_GE(i, 0);
    EXPECT_TRUE(SuccessAt(i));
    EXPECT_EQ(StatusAt(i), same);
    // One report belongs to the opening and one to the repeated request. A close and reopen that
    // reported itself would raise the count.
    EXPECT_EQ(status->count(), 2);
}

// Parity is cleared in two ways: by changing an open port in place, and by opening anew after a
// close. The mark bits are confirmed first, because a check for zero proves nothing if they were
// never set.
TEST_F(PortManagerPty, NoParityAfterMarkLeavesNoStickyBits)
{
    ASSERT_TRUE(OpenAt(At(9600, QSerialPort::MarkParity)));
    // The far end of a pty sees mark parity as CMSPAR with PARODD.
    EXPECT_EQ(pty.Line().c_cflag & (CMSPAR | PARODD), tcflag_t(CMSPAR | PARODD));

    manager->ChangeSettings(At(9600, QSerialPort::NoParity));
    ASSERT_GE(NextStatus(), 0);
    EXPECT_EQ(pty.Line().c_cflag & (PARENB | CMSPAR | PARODD), tcflag_t(0));

    // Reopening with no parity clears them as well.
    manager->ChangeSettings(At(9600, QSerialPort::MarkParity));
    // Consumes the report of the parity change, so that the next NextStatus() returns the one
    // caused by Close().
    ASSERT_GE(NextStatus(), 0);
    manager->Close();
    const int closed = NextStatus();
    ASSERT_GE(closed, 0);
    // A requested close is also reported with the success flag false, so false does not by itself
    // mean an error.
    EXPECT_FALSE(SuccessAt(closed));
    ASSERT_TRUE(OpenAt(At(9600, QSerialPort::NoParity)));
    EXPECT_EQ(pty.Line().c_cflag & (PARENB | CMSPAR | PARODD), tcflag_t(0));
}

TEST_F(PortManagerPty, MarkParityStaysSettableAcrossRateChangesAndReopening)
{
    ASSERT_TRUE(OpenAt(At(9600, QSerialPort::MarkParity)));
    manager->ChangeSettings(At(115200, QSerialPort::MarkParity));
    int i = NextStatus();
    ASSERT_GE(i, 0);
    EXPECT_TRUE(SuccessAt(i));
    EXPECT_EQ(StatusAt(i).Baud(), 115200);
    EXPECT_EQ(Speed(pty.Line()), speed_t(B115200));

    manager->Close();
    i = NextStatus();
    ASSERT_GE(i, 0);
    EXPECT_FALSE(SuccessAt(i));
    // Open() takes no settings, so the port name, rate and mark parity must come from what the
    // manager kept across the close.
    manager->Open();
    i = NextStatus();
    ASSERT_GE(i, 0);
    EXPECT_TRUE(SuccessAt(i)) << "reopening at mark parity failed";
    EXPECT_EQ(pty.Line().c_cflag & (CMSPAR | PARODD), tcflag_t(CMSPAR | PARODD));
}

TEST_F(PortManagerPty, BytesTravelBothWaysInChunksOfAtMostHalfABlock)
{
    ASSERT_TRUE(OpenAt(At(115200)));
    const QByteArray out = QByteArray::fromHex("41 54 2b 2b 2b 0d");
    ASSERT_EQ(manager->ClientSendingData(std::vector<char>(out.begin(), out.end())), tagSendStatus::ssQueued);
    EXPECT_EQ(pty.Read(out.size()), out);

    QByteArray in;
    // Since 7 is odd, i * 7 runs through all 256 byte values before repeating. Zero, carriage
    // return and the flow control characters are therefore included, and terminal processing of
    // any of them would alter the data.
    for (int i = 0; i < 1500; ++i)
        in.append(char(i * 7));
    ASSERT_TRUE(pty.Write(in));
    EXPECT_EQ(Received(in.size()), in);
    // Without this the size loop below would pass on an empty list.
    ASSERT_FALSE(chunkSizes.isEmpty());
    for (int size : chunkSizes)
        EXPECT_LE(size, int(PortManager::halfSize));
    // One NewData per chunk, each carrying the applied status.
    EXPECT_TRUE(QTest::qWaitFor([&] { return newData->count() >= chunkSizes.size(); }, 5000));
    for (const QList<QVariant> &args : *newData)
        EXPECT_EQ(args.at(0).value<QSerialPort::SerialPortError>(), QSerialPort::NoError);
}

TEST_F(PortManagerPty, PortNameChangeClosesTheOldPortAndOpensTheNew)
{
    PtyPair other;
    ASSERT_TRUE(other.Ok());
    ASSERT_TRUE(OpenAt(At(115200)));
    const SerialSettings moved(other.SlavePath().toStdString(), 115200);
    manager->ChangeSettings(moved);
    int i = -1;
    // All reports are searched instead of taking the next one, since a report about closing the
    // old port may come first. The initial opening cannot match, because it names the other
    // terminal.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int k = 0; k < status->count(); ++k)
                if (SuccessAt(k) && StatusAt(k).PortName() == moved.PortName())
                    i = k;
            return i >= 0;
        },
        5000));
    // The old slave is no longer held: its master sees the hang-up.
    pollfd p{pty.Master(), POLLIN, 0};
    // Only POLLIN is requested, but poll() reports POLLHUP regardless. It appears once the last
    // descriptor on the slave side is closed.
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_TRUE(p.revents & POLLHUP);

    const QByteArray out = QByteArray::fromHex("cc ff");
    ASSERT_EQ(manager->ClientSendingData(std::vector<char>(out.begin(), out.end())), tagSendStatus::ssQueued);
    EXPECT_EQ(other.Read(out.size()), out);
}

// Both overloads of ClientSendingData() must refuse, and a refused send must leave nothing queued
// that would go out after a later open.
TEST_F(PortManagerPty, SendsRefusedUntilThePortIsOpen)
{
    EXPECT_EQ(manager->ClientSendingData(std::vector<char>{'\xcc'}), tagSendStatus::ssPortNotOpen);
    EXPECT_EQ(manager->ClientSendingData(DataElement(std::vector<char>{'\xcc'}, __FILE__, __LINE__)),
              tagSendStatus::ssPortNotOpen);
    EXPECT_EQ(manager->NumberOfPendingSends(), 0u);
    // The direct interface is closed to a running thread.
    EXPECT_EQ(manager->Write({'\x01'}), 0xFFFFFFFFu);
    ASSERT_TRUE(OpenAt(At(115200)));
    EXPECT_EQ(manager->ClientSendingData(std::vector<char>{'\xcc'}), tagSendStatus::ssQueued);
}

// The manager is never started, so Write() is usable here and returns the queue length after
// adding, 1 to 100. The next call returns 0 and leaves the queue at 100, which differs from the
// 0xFFFFFFFF given while a thread runs.
TEST(PortManagerDirect, WriteQueuesAtMostAHundredWithoutAThread)
{
    PortManager manager;
    for (unsigned i = 1; i <= 100; ++i)
        ASSERT_EQ(manager.Write({char(i)}), i);
    EXPECT_EQ(manager.Write({'\x01'}), 0u);
    EXPECT_EQ(manager.NumberOfPendingSends(), 100u);
    manager.ClearSends();
    EXPECT_EQ(manager.NumberOfPendingSends(), 0u);
}

TEST_F(PortManagerPty, VanishedPeerTakesTheResourceErrorPathAndCloses)
{
    // Through a link, as the simulator does: pty numbers are reused at once by
    // other programs, so the reopen attempt must not find a stranger's terminal.
    QTemporaryDir dir;
    const QString link = dir.path() + "/adapter";
    ASSERT_TRUE(QFile::link(pty.SlavePath(), link));
    ASSERT_TRUE(OpenAt(SerialSettings(link.toStdString(), 115200)));
    // The link must go before the master closes. Otherwise the reopen attempt could still follow
    // it to a terminal.
    QFile::remove(link);
    pty.CloseMaster(); // the adapter is gone
    // Closed, one reopen tried, and the failure reported.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Starts at 1 because report 0 is the successful opening.
            for (int k = 1; k < status->count(); ++k)
                if (!SuccessAt(k))
                    return true;
            return false;
        },
        10000));
    EXPECT_FALSE(status->constLast().at(0).toBool());
    // Refuses sends now, and goes away cleanly.
    EXPECT_EQ(manager->ClientSendingData(std::vector<char>{'\xcc'}), tagSendStatus::ssPortNotOpen);
    // The lambda is connected without a context object, so it runs directly in the thread that
    // emits finished(), hence the atomic. The counter is declared outside the manager's lifetime,
    // as the lambda holds a reference to it.
    std::atomic<int> finished{0};
    QObject::connect(manager.get(), &QThread::finished, [&] { ++finished; });
    manager.reset();
    // A count of 1 straight after the reset shows that the destructor waited for the thread to
    // end.
    EXPECT_EQ(finished.load(), 1);
}

TEST_F(PortManagerPty, ReopenAfterAFailedOpenStartsWithACleanStatus)
{
    QTemporaryDir dir;
    const QString link = dir.path() + "/adapter";
    // The link does not exist yet, so the open fails by name and leaves an error in the stored
    // status.
    manager->ChangeSettings(SerialSettings(link.toStdString(), 115200)); // not plugged in yet
    int i = NextStatus();
    ASSERT_GE(i, 0);
    EXPECT_FALSE(SuccessAt(i));
    EXPECT_NE(status->at(i).at(2).value<QSerialPort::SerialPortError>(), QSerialPort::NoError);
    // The stored status is awaited separately from the report, so the later check for NoError
    // starts from a known error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->Settings().Status() != QSerialPort::NoError; }, 5000));

    ASSERT_TRUE(QFile::link(pty.SlavePath(), link));
    // Uses the path kept from the failed attempt, which now leads to the terminal.
    manager->Open();
    i = NextStatus();
    ASSERT_GE(i, 0);
    ASSERT_TRUE(SuccessAt(i));
    EXPECT_EQ(manager->Settings().Status(), QSerialPort::NoError);

    // The failed attempt must not mark the new session's data as failed.
    const QByteArray in = QByteArray::fromHex("cc 43 4f 4d");
    ASSERT_TRUE(pty.Write(in));
    EXPECT_EQ(Received(in.size()), in);
    // At least one NewData must be present, or the loop below would check nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !newData->isEmpty(); }, 5000));
    for (const QList<QVariant> &args : *newData)
        EXPECT_EQ(args.at(0).value<QSerialPort::SerialPortError>(), QSerialPort::NoError);
}

TEST_F(PortManagerPty, DestructionStopsTheRunningThread)
{
    ASSERT_TRUE(OpenAt(At(1200))); // long pauses at this rate
    std::atomic<int> finished{0};
    QObject::connect(manager.get(), &QThread::finished, [&] { ++finished; });
    // Confirms that the thread is still alive, so the single finished() counted below comes from
    // the destruction.
    ASSERT_TRUE(manager->isRunning());
    status.reset();
    newData.reset();
    manager.reset();
    EXPECT_EQ(finished.load(), 1);
}

} // namespace

TRANSPORT_TEST_MAIN()
