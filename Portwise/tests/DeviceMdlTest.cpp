// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransportTestSupport.h"

#include "DeviceMdl.h"
#include "Preferences.h"
#include "SimHarness.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the command engine against a simulated radio on a pseudo-terminal and checks what it
// reports. The small builders turn hex text into commands, batches and lists; the fixture starts
// the radio, opens its port and records the engine's signals in spies. A test hands over a list,
// waits in the event loop for the reports and compares name and status of each command. The
// radio's command mode persists between lists, so a later read shows whether an exit command was
// really sent. The last tests need no radio: they cover a closed port and the timeout sum.
std::vector<char> Hex(const char *text)
{
    const QByteArray bytes = QByteArray::fromHex(text);
    return std::vector<char>(bytes.begin(), bytes.end());
}

// The count is the full length of the expected reply in bytes, header included. It is needed where
// the expected bytes are only the start of the answer; zero picks the constructor without a count.
CommandSet Cmd(const std::string &name, const char *command, const char *expected, unsigned count = 0)
{
    const Command c(Hex(command), __FILE__, __LINE__);
    const ExpectedResponse e(Hex(expected), __FILE__, __LINE__);
    if (count == 0)
        return CommandSet(name, c, e, __FILE__, __LINE__);
    return CommandSet(name, c, count, e, __FILE__, __LINE__);
}

// Has to succeed before ReadMac() and ExitAT() are answered, since those belong to command mode.
CommandSet EnterAT()
{
    return Cmd("EnterAT", "41 54 2b 2b 2b 0d", "cc 43 4f 4d");
}
CommandSet ExitAT()
{
    return Cmd("ExitAT", "cc 41 54 4f 0d", "cc 44 41 54");
}
// Asks for 6 bytes from address 0x80. The reply has a three-byte header in front, hence 9, and
// only its first two bytes are compared.
CommandSet ReadMac()
{
    return Cmd("ReadMacAddress", "cc c0 80 06", "cc 80", 9);
}
// A command the radio ignores in command mode: it never answers.
CommandSet Unanswered()
{
    return Cmd("Unanswered", "cc 99", "cc 99");
}

// Commands run in the order given, as the batch is a queue.
Batch MakeBatch(std::initializer_list<CommandSet> commands)
{
    Batch batch;
    for (const CommandSet &c : commands)
        batch.push(c);
    return batch;
}

BatchList MakeList(std::initializer_list<Batch> batches)
{
    BatchList list;
    for (const Batch &b : batches)
        list.push(b);
    return list;
}

// The status is held as a plain number so that it compares and prints simply. In these tests 4
// goes with a matched reply, 1 with a wrong one and 5 with a timeout.
struct Outcome
{
    std::string name;
    int status;
    bool operator==(const Outcome &o) const { return name == o.name && status == o.status; }
};

void PrintTo(const Outcome &o, std::ostream *os)
{
    *os << o.name << ":" << o.status;
}

// Takes the batch by value because walking the queue empties it; the caller's batch stays whole.
std::vector<Outcome> Outcomes(Batch batch)
{
    std::vector<Outcome> out;
    for (; !batch.empty(); batch.pop())
        out.push_back({batch.front().Name(), int(batch.front().status)});
    return out;
}

// One simulated radio on a pseudo-terminal and a command engine on its port.
class DeviceMdlSim : public ::testing::Test
{
protected:
    static constexpr int uid = 7;

    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void StartRadio(const QStringList &simArgs = {"--no-timing"}, SimHarness::Radio radio = {})
    {
        // Tests look the radio up as "radio1", so an unnamed one gets that name.
        if (radio.name.isEmpty())
            radio.name = "radio1";
        QString error;
        ASSERT_TRUE(sim.Start({radio}, simArgs, &error)) << "mirelsim did not start: " << error.toStdString();
        engine = std::make_unique<DeviceMdl>(uid, __FILE__, __LINE__);
        engine->RadioDelay(1000);
        engine->AirDelay(0);
        // The spies are attached before the port is opened, or its first status report would be
        // missed.
        completed = std::make_unique<QSignalSpy>(engine.get(), &DeviceMdl::BatchCompleted);
        status = std::make_unique<QSignalSpy>(engine.get(), &DeviceMdl::PortStatus);
        chunks = std::make_unique<QSignalSpy>(engine.get(), &DeviceMdl::ResponseReceived);
        // A mark-parity line is searched with parity errors ignored, as the query does.
        engine->IgnoreParityError(radio.parity);
        engine->ChangeSerialSettings(SerialSettings(sim.PortPath(radio.name).toStdString(), radio.baud,
                                                    QSerialPort::Data8,
                                                    radio.parity ? QSerialPort::MarkParity : QSerialPort::NoParity));
        ASSERT_TRUE(WaitForStatus([](const SerialSettings &s) { return s.Open(); })) << "port did not open";
    }

    // The engine goes while the simulated radio is still running, since sim is a member and
    // outlives this call. Resetting an empty pointer does nothing, so this also works after a
    // failed start.
    void TearDown() override
    {
        completed.reset();
        status.reset();
        chunks.reset();
        engine.reset();
    }

    // The count is the total since the start of the test, not the number of new reports, so a
    // second wait asks for 2.
    bool WaitForBatches(int count, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return completed->count() >= count; }, timeoutMs);
    }

    Batch BatchAt(int i) const
    {
        // Each report carries the engine's number first and the batch second.
        EXPECT_EQ(completed->at(i).at(0).toInt(), uid);
        return completed->at(i).at(1).value<Batch>();
    }

    SerialSettings StatusAt(int i) const { return status->at(i).at(1).value<SerialSettings>(); }

    template <typename Pred>
    bool WaitForStatus(Pred pred, int timeoutMs = 5000)
    {
        // Only reports that arrive after this call count. A test therefore changes the settings
        // and waits directly afterwards, and an older report with the same values can't satisfy
        // it.
        const int from = status ? status->count() : 0;
        return QTest::qWaitFor(
            [&] {
                // Looks at each new report and not just the latest, as a state may already have
                // been followed by another.
                for (int i = from; i < status->count(); ++i)
                    if (pred(StatusAt(i)))
                        return true;
                return false;
            },
            timeoutMs);
    }

    SimHarness sim;
    std::unique_ptr<DeviceMdl> engine;
    std::unique_ptr<QSignalSpy> completed;
    std::unique_ptr<QSignalSpy> status;
    std::unique_ptr<QSignalSpy> chunks;
};

TEST_F(DeviceMdlSim, MatchingBatchCompletesOnceWithEveryOutcomeInOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio());
    engine->SetBatchList(MakeList({MakeBatch({EnterAT(), ReadMac(), ExitAT()})}));
    ASSERT_TRUE(WaitForBatches(1));
    const Batch done = BatchAt(0);
    EXPECT_EQ(Outcomes(done), (std::vector<Outcome>{{"EnterAT", 4}, {"ReadMacAddress", 4}, {"ExitAT", 4}}));

    // The MAC reply carries the radio's address behind its three-byte header.
    Batch copy = done;
    // Steps past EnterAT, so that the front is the MAC read.
    copy.pop();
    const std::vector<char> &reply = copy.front().RadioResponse().Data();
    ASSERT_EQ(reply.size(), 9u);
    const QByteArray image = sim.Image("radio1");
    ASSERT_EQ(image.size(), 256);
    // Skips the three header bytes and compares the other six with the simulator's own memory at
    // 0x80.
    EXPECT_EQ(QByteArray(reply.data() + 3, 6), image.mid(0x80, 6));

    // A second list yields the next report: the first list gave exactly one.
    engine->SetBatchList(MakeList({MakeBatch({EnterAT(), ExitAT()})}));
    ASSERT_TRUE(WaitForBatches(2));
    EXPECT_EQ(completed->count(), 2);
    EXPECT_EQ(Outcomes(BatchAt(1)), (std::vector<Outcome>{{"EnterAT", 4}, {"ExitAT", 4}}));
}

TEST_F(DeviceMdlSim, TimeoutEndsTheListAndNothingMoreIsSent)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio());
    // The second batch fails at its first command, so its ExitAT and the whole third batch are
    // dropped. That leaves two reports for three batches, and the second lists just the command
    // that was tried.
    engine->SetBatchList(
        MakeList({MakeBatch({EnterAT()}), MakeBatch({Unanswered(), ExitAT()}), MakeBatch({ExitAT()})}));
    ASSERT_TRUE(WaitForBatches(2));
    EXPECT_EQ(Outcomes(BatchAt(0)), (std::vector<Outcome>{{"EnterAT", 4}}));
    EXPECT_EQ(Outcomes(BatchAt(1)), (std::vector<Outcome>{{"Unanswered", 5}}));

    // Still in command mode, so neither "ExitAT" went out; and no report came in between.
    engine->SetBatchList(MakeList({MakeBatch({ReadMac()})}));
    ASSERT_TRUE(WaitForBatches(3));
    EXPECT_EQ(completed->count(), 3);
    EXPECT_EQ(Outcomes(BatchAt(2)), (std::vector<Outcome>{{"ReadMacAddress", 4}}));
}

struct SlowLine
{
    int baud;
    bool parity;
};

void PrintTo(const SlowLine &l, std::ostream *os)
{
    *os << l.baud << (l.parity ? " mark" : " none");
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class DeviceMdlSlowLine : public DeviceMdlSim, public ::testing::WithParamInterface<SlowLine>
{};

TEST_P(DeviceMdlSlowLine, WholeImageArrivesWithinTheReplyTimeout)
{
    // Real wire timing: each half image (131 bytes) trickles in over about a second at
    // 1200 baud. The reply timeout is only the wire time and the delays, so the port
    // thread must read the bytes as they come rather than after a long pause.
    SimHarness::Radio radio;
    radio.name = "slow";
    radio.baud = GetParam().baud;
    radio.parity = GetParam().parity;
    // The empty argument list leaves out "--no-timing", so bytes take as long as on a real line.
    ASSERT_NO_FATAL_FAILURE(StartRadio({}, radio));
    // Set after StartRadio(), which puts its own delay of 1000 in place.
    engine->RadioDelay(Preferences::defaultCommTimeout);
    // Reads 0x80, or 128, bytes from address 0x00; with the three header bytes the reply is 131
    // long. The second command does the same from 0x80.
    const CommandSet first = Cmd("ReadFirstHalfEE", "cc c0 00 80", "cc 00 80", 131);
    const CommandSet second = Cmd("ReadSecondHalfEE", "cc c0 80 80", "cc 80 80", 131);
    engine->SetBatchList(MakeList({MakeBatch({EnterAT(), first, second, ExitAT()})}));
    // At ten bits a byte, 131 bytes take about 1.1 s at 1200 baud, and there are two such replies,
    // so the usual 5 s would leave little room.
    ASSERT_TRUE(WaitForBatches(1, 30000));
    Batch batch = BatchAt(0);
    EXPECT_EQ(Outcomes(batch),
              (std::vector<Outcome>{{"EnterAT", 4}, {"ReadFirstHalfEE", 4}, {"ReadSecondHalfEE", 4}, {"ExitAT", 4}}));
    batch.pop();
    // Both halves whole, header included: nothing was cut off or judged early.
    EXPECT_EQ(batch.front().RadioResponse().Size(), 131u);
    batch.pop();
    EXPECT_EQ(batch.front().RadioResponse().Size(), 131u);
}

INSTANTIATE_TEST_SUITE_P(LowRates, DeviceMdlSlowLine,
                         ::testing::Values(SlowLine{1200, false}, SlowLine{1200, true}, SlowLine{2400, false},
                                           SlowLine{2400, true}),
                         [](const ::testing::TestParamInfo<SlowLine> &info) {
                             // Puts the parity in the name too, as each rate occurs twice and
                             // names must be unique.
                             return std::to_string(info.param.baud) + (info.param.parity ? "_mark" : "_none");
                         });

TEST_F(DeviceMdlSim, ReplyInTwoChunksIsJudgedOnlyWhenFilled)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio());
    // The command must still be waiting when the second chunk is sent, so the delay is well above
    // the time the test needs.
    engine->RadioDelay(3000);
    // In data mode the radio echoes; the reply waits for six bytes.
    engine->SetBatchList(MakeList({MakeBatch({Cmd("Loop", "01 02 03", "01 02 03 04 05 06")})}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chunks->count() >= 1; }, 5000));
    // Three of six bytes are in and they fit so far, yet that is neither a match nor a failure.
    EXPECT_EQ(completed->count(), 0);
    EXPECT_EQ(chunks->at(0).at(1).value<DataElement>().Data(), Hex("01 02 03"));

    // The rest of the reply arrives as a second chunk.
    ASSERT_TRUE(engine->SendCommand(Cmd("More", "04 05 06", "04 05 06")));
    ASSERT_TRUE(WaitForBatches(1));
    // At least two, because the system may split the bytes further on their way.
    EXPECT_GE(chunks->count(), 2);
    const Batch done = BatchAt(0);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done.front().status, rsMatched);
    EXPECT_EQ(done.front().RadioResponse().Data(), Hex("01 02 03 04 05 06"));
}

TEST_F(DeviceMdlSim, WrongReplyStopsTheBatchAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio());
    // The radio answers with "cc 80", so the second byte already contradicts what is expected.
    const CommandSet wrongMac = Cmd("ReadMacAddress", "cc c0 80 06", "cc 81", 9);
    engine->SetBatchList(MakeList({MakeBatch({EnterAT(), wrongMac, ExitAT()}), MakeBatch({ExitAT()})}));
    // One report for the whole list: the second batch is dropped along with the rest of the first.
    ASSERT_TRUE(WaitForBatches(1));
    EXPECT_EQ(Outcomes(BatchAt(0)), (std::vector<Outcome>{{"EnterAT", 4}, {"ReadMacAddress", 1}}));

    // The radio is still in command mode: no "ExitAT" of either batch was sent.
    engine->SetBatchList(MakeList({MakeBatch({ReadMac()})}));
    ASSERT_TRUE(WaitForBatches(2));
    EXPECT_EQ(completed->count(), 2);
    EXPECT_EQ(Outcomes(BatchAt(1)), (std::vector<Outcome>{{"ReadMacAddress", 4}}));
}

TEST_F(DeviceMdlSim, RepeatOfThePreviousReplyIsNotTakenForTheNextOne)
{
    // "AT+++" twice in one write: the radio says "COM" twice, the second one after the
    // engine has moved on (at 1200 baud each answer takes a wire time of its own), as
    // when a late answer to a session closed just before greets the next one.
    SimHarness::Radio radio;
    radio.name = "radio1";
    radio.baud = 1200;
    // Real timing is needed here too, or both answers could arrive together.
    ASSERT_NO_FATAL_FAILURE(StartRadio({}, radio));
    const CommandSet twice = Cmd("EnterAT", "41 54 2b 2b 2b 0d 41 54 2b 2b 2b 0d", "cc 43 4f 4d");
    engine->SetBatchList(MakeList({MakeBatch({twice, ReadMac(), ExitAT()})}));
    ASSERT_TRUE(WaitForBatches(1, 10000));
    const Batch done = BatchAt(0);
    // The extra answer comes in while the MAC read is waiting. It must be neither judged as a
    // wrong reply, which would end the batch with status 1, nor counted towards the nine bytes.
    EXPECT_EQ(Outcomes(done), (std::vector<Outcome>{{"EnterAT", 4}, {"ReadMacAddress", 4}, {"ExitAT", 4}}));
    Batch walk = done;
    walk.pop();
    EXPECT_EQ(walk.front().RadioResponse().Data().size(), 9u);
}

TEST_F(DeviceMdlSim, BytesWithNoCommandInFlightAreDropped)
{
    // Echoes come back long after the engine gave up on them.
    ASSERT_NO_FATAL_FAILURE(StartRadio({"--no-timing", "--air-delay", "600"}));
    // Far below the 600 ms the echo is held back, so the command times out first.
    engine->RadioDelay(50);
    engine->SetBatchList(MakeList({MakeBatch({Cmd("Late", "11 22 33", "11 22 33")})}));
    ASSERT_TRUE(WaitForBatches(1));
    EXPECT_EQ(Outcomes(BatchAt(0)), (std::vector<Outcome>{{"Late", 5}}));
    // Shows that the timeout came with nothing received at all, not with part of a reply.
    EXPECT_EQ(chunks->count(), 0);

    // The late echo arrives and is judged against nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chunks->count() >= 1; }, 5000));
    EXPECT_EQ(completed->count(), 1);

    // Now longer than the air delay, so the next echo arrives in time.
    engine->RadioDelay(3000);
    engine->SetBatchList(MakeList({MakeBatch({Cmd("Next", "44 55", "44 55")})}));
    ASSERT_TRUE(WaitForBatches(2));
    const Batch next = BatchAt(1);
    EXPECT_EQ(next.front().status, rsMatched);
    // Exactly the two new bytes: the late ones were not kept and put in front.
    EXPECT_EQ(next.front().RadioResponse().Data(), Hex("44 55"));
}

TEST_F(DeviceMdlSim, BaudAndParityChangesReconfigureTheOpenPort)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio());
    // Marks where the reports of this test begin, for the check at the end that none of them shows
    // a closed port.
    const int before = status->count();
    engine->ChangeBaudRateAndParity(9600, true);
    ASSERT_TRUE(WaitForStatus([](const SerialSettings &s) { return s.Baud() == 9600; }));
    SerialSettings applied = StatusAt(status->count() - 1);
    EXPECT_TRUE(applied.Open());
    EXPECT_EQ(applied.Parity(), QSerialPort::MarkParity);
    EXPECT_EQ(applied.PortName(), sim.PortPath("radio1").toStdString());
    EXPECT_EQ(applied.DataBits(), QSerialPort::Data8);
    EXPECT_EQ(applied.StopBits(), QSerialPort::OneStop);
    EXPECT_EQ(applied.FlowControl(), QSerialPort::NoFlowControl);
    // The engine's own settings must agree with what the port reported.
    EXPECT_EQ(engine->Settings().Baud(), 9600);
    EXPECT_EQ(engine->Settings().Parity(), QSerialPort::MarkParity);

    // Changes the rate alone, so the mark parity set before has to survive.
    engine->ChangeBaudRate(115200);
    ASSERT_TRUE(WaitForStatus([](const SerialSettings &s) { return s.Baud() == 115200; }));
    EXPECT_EQ(StatusAt(status->count() - 1).Parity(), QSerialPort::MarkParity);
    engine->ChangeBaudRateAndParity(115200, false);
    ASSERT_TRUE(WaitForStatus([](const SerialSettings &s) { return s.Parity() == QSerialPort::NoParity; }));
    for (int i = before; i < status->count(); ++i)
        EXPECT_TRUE(StatusAt(i).Open()) << "closed on the way at report " << i;

    // The radio (115200, no parity) hears us again: no mark parity left on the line.
    engine->SetBatchList(MakeList({MakeBatch({EnterAT(), ExitAT()})}));
    ASSERT_TRUE(WaitForBatches(1));
    EXPECT_EQ(Outcomes(BatchAt(0)), (std::vector<Outcome>{{"EnterAT", 4}, {"ExitAT", 4}}));
}

TEST_F(DeviceMdlSim, MarkParityRadioAnswersAgainAfterClosingAndReopening)
{
    // Left without a name, so StartRadio() calls it "radio1".
    SimHarness::Radio radio;
    radio.baud = 9600;
    radio.parity = true;
    ASSERT_NO_FATAL_FAILURE(StartRadio({"--no-timing"}, radio));
    // At 9600 baud the port thread may pause about 0.75 s between passes.
    engine->RadioDelay(1500);
    engine->ChangeBaudRateAndParity(9600, true);
    ASSERT_TRUE(WaitForStatus([](const SerialSettings &s) { return s.Parity() == QSerialPort::MarkParity; }));
    engine->SetBatchList(MakeList({MakeBatch({EnterAT(), ExitAT()})}));
    ASSERT_TRUE(WaitForBatches(1));
    EXPECT_EQ(Outcomes(BatchAt(0)), (std::vector<Outcome>{{"EnterAT", 4}, {"ExitAT", 4}}));

    engine->ConnectionToggled(false);
    ASSERT_TRUE(WaitForStatus([](const SerialSettings &s) { return !s.Open(); }));
    // A send on a closed port is refused at once instead of being kept for later.
    EXPECT_EQ(engine->SendCommand(EnterAT()), false);
    // No settings are passed, so the port must reopen with the rate and mark parity it had, or the
    // radio would not answer.
    engine->ConnectionToggled(true);
    ASSERT_TRUE(WaitForStatus([](const SerialSettings &s) { return s.Open(); }));
    engine->SetBatchList(MakeList({MakeBatch({EnterAT(), ExitAT()})}));
    ASSERT_TRUE(WaitForBatches(2));
    EXPECT_EQ(Outcomes(BatchAt(1)), (std::vector<Outcome>{{"EnterAT", 4}, {"ExitAT", 4}}));
}

TEST_F(DeviceMdlSim, UnpluggedRadioClosesThePortWithoutACrash)
{
    ASSERT_NO_FATAL_FAILURE(StartRadio());
    // Keeps the unanswered command in flight until the radio is unplugged; a timeout before that
    // would produce a batch report.
    engine->RadioDelay(5000);
    engine->SetBatchList(MakeList({MakeBatch({EnterAT(), Unanswered()})}));
    // The first chunk is the answer to EnterAT, so the batch is under way when the port
    // disappears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chunks->count() >= 1; }, 5000));
    ASSERT_TRUE(sim.Control("unplug radio1").startsWith("ok"));
    ASSERT_TRUE(WaitForStatus([](const SerialSettings &s) { return !s.Open(); }, 10000));
    // Closed, then the one reopen attempt failed: the radio's port is gone.
    const SerialSettings closed = StatusAt(status->count() - 1);
    EXPECT_FALSE(closed.Open());
    EXPECT_EQ(closed.Status(), QSerialPort::DeviceNotFoundError);
    EXPECT_FALSE(engine->Settings().Open());
    EXPECT_FALSE(engine->SendCommand(ExitAT()));
    // The interrupted batch is not reported.
    EXPECT_EQ(completed->count(), 0);
    // Destroyed within the test body, with the port already lost, so trouble on the way out
    // belongs to this test.
    engine.reset();
}

// As a query runs it: the engine on a worker thread with an event loop, driven
// from the owner's thread, its reports arriving queued; then destroyed from the
// owner's thread after the worker stopped.
TEST(DeviceMdlWorker, RunsABatchOnItsWorkerThreadAndGoesAwayCleanly)
{
    SimHarness sim;
    QString error;
    SimHarness::Radio radio;
    radio.name = "radio1";
    ASSERT_TRUE(sim.Start({radio}, {"--no-timing"}, &error)) << "mirelsim did not start: " << error.toStdString();

    QThread worker;
    MarkThreadEnd(worker);
    // A plain pointer, because the engine may be deleted only after its thread has ended, and an
    // early return from a smart pointer's scope would not respect that order.
    auto *engine = new DeviceMdl(11, __FILE__, __LINE__);
    engine->RadioDelay(1000);
    // Moved before the thread starts, while the object still belongs to the calling thread, as Qt
    // requires.
    engine->moveToThread(&worker);
    QueuedSpy status(engine, &DeviceMdl::PortStatus);
    QueuedSpy completed(engine, &DeviceMdl::BatchCompleted);
    worker.start();

    engine->ChangeSerialSettings(SerialSettings(sim.PortPath("radio1").toStdString(), 115200));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !status.isEmpty() && status.last().at(1).value<SerialSettings>().Open(); }, 5000));
    const BatchList list = MakeList({MakeBatch({EnterAT(), ExitAT()})});
    // The call is queued so that it runs on the worker. The list is captured by value and stays
    // valid whenever the worker gets to it.
    QMetaObject::invokeMethod(
        engine, [engine, list] { engine->SetBatchList(list); }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !completed.isEmpty(); }, 5000));
    EXPECT_EQ(completed.first().at(0).toInt(), 11);
    EXPECT_EQ(Outcomes(completed.first().at(1).value<Batch>()), (std::vector<Outcome>{{"EnterAT", 4}, {"ExitAT", 4}}));
    EXPECT_TRUE(engine->Settings().Open());

    worker.quit();
    // Once the thread has finished, no event handler of the engine can be running, which is what
    // allows the delete below from this thread.
    ASSERT_TRUE(worker.wait(5000));
    AfterThreadJoined(worker);
    delete engine;
}

TEST(DeviceMdlClosed, SendCommandFailsWhileThePortIsClosed)
{
    DeviceMdl engine(3, __FILE__, __LINE__);
    EXPECT_FALSE(engine.SendCommand(EnterAT()));
    // The refused command leaves no trace: the engine is idle and nothing is pending.
    EXPECT_EQ(engine.DeviceState(), ModelState::msIdle);
    EXPECT_EQ(engine.NumberOfPendingSends(), 0u);
}

TEST(DeviceMdlClosed, ChangeBaudRateAndParityKeepsTheOtherSettings)
{
    DeviceMdl engine(3, __FILE__, __LINE__);
    // The port can't be opened, but the settings are still remembered, and the next change builds
    // on them.
    engine.ChangeSerialSettings(SerialSettings("/dev/no-such-port", 115200, QSerialPort::Data7, QSerialPort::NoParity,
                                               QSerialPort::TwoStop, QSerialPort::HardwareControl));
    engine.ChangeBaudRateAndParity(9600, true);
    const SerialSettings s = engine.Settings();
    EXPECT_EQ(s.PortName(), "/dev/no-such-port");
    EXPECT_EQ(s.Baud(), 9600);
    EXPECT_EQ(s.Parity(), QSerialPort::MarkParity);
    EXPECT_EQ(s.DataBits(), QSerialPort::Data7);
    EXPECT_EQ(s.StopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(s.FlowControl(), QSerialPort::HardwareControl);
}

struct TimeoutCase
{
    // Characters on the line, counted at ten bits each.
    int chars;
    int baud;
    unsigned radio;
    unsigned air;
    int expected;
};

class ResponseTimeout : public ::testing::TestWithParam<TimeoutCase>
{};

TEST_P(ResponseTimeout, WireTimeRoundedPlusDelays)
{
    const TimeoutCase &c = GetParam();
    // Twenty characters at 9600 baud take 200 / 9600 s, or 20.83 ms, rounded to 21; with 400 and
    // 850 added this is 1271. Rounding goes to the nearest: 262 characters at 1200 baud take
    // 2183.33 ms and give 2183. With no characters just the delays remain.
    EXPECT_EQ(DeviceMdl::TimeoutMilliseconds(c.chars, c.baud, c.radio, c.air), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResponseTimeout,
                         ::testing::Values(TimeoutCase{20, 9600, 400, 850, 1271}, // ten bytes, empty reply
                                           TimeoutCase{0, 9600, 400, 850, 1250}, TimeoutCase{8, 115200, 0, 0, 1},
                                           TimeoutCase{12, 1200, 400, 850, 1350}, TimeoutCase{262, 1200, 0, 0, 2183}));

} // namespace

TRANSPORT_TEST_MAIN()
