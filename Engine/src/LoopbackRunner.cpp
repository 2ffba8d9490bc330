// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/LoopbackRunner.h>

#include <tunewright/engine/LedgerLoopbackRecorder.h>
#include <tunewright/engine/EngineLog.h>
#include "MirelDevice.h"
#include "MirelEvent.h"
#include <tunewright/engine/PortProblem.h>
#include "QueryDevice.h"
#include "Preferences.h"
#include <tunewright/engine/SearchManager.h>
#include "Utilities.h"

#include <initializer_list>

// Drives a loopback test on a radio, and two separate operations, a hard reset and a re-find, by
// sending events to the query that SearchManager keeps for the port. A test goes from Start
// through BeginRuns to StartRun; the batch answer arrives in WriteRadioCompleted, which counts it
// and either starts the next run or ends the test. A port that breaks before the first counted run
// goes through Reopen and OnReopenEnded and back to BeginRuns. An operation goes from
// BeginOperation to OperationDone. Both kinds share m_device, and both are refused while Busy()
// holds. Each has its own single-shot watchdog.
LoopbackRunner::LoopbackRunner(SearchManager *manager, QObject *parent) : QObject(parent), m_manager(manager)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &LoopbackRunner::RunTimedOut);
    m_operationWatchdog.setSingleShot(true);
    connect(&m_operationWatchdog, &QTimer::timeout, this, [this]() { OperationDone(false); });
    new LedgerLoopbackRecorder(this);
}

LoopbackRunner::~LoopbackRunner()
{
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
}

namespace {

// The query's state machine refuses (throws on) an event its state has no row for,
// so the events are sent only from the states that take them.
bool InState(SearchManager *manager, const std::string &port, std::initializer_list<const char *> states)
{
    // An empty port or a missing manager matches no state, so callers can pass what they have
    // without checking it first.
    if (!manager || !PortProblem::IsSet(port))
        return false;
    const QString current = manager->StateName(QString::fromStdString(port));
    for (const char *state : states) {
        if (current == QLatin1String(state))
            return true;
    }
    return false;
}

} // namespace

// Moves the query from Found into loopback. In any other state, loopback included, it sends
// nothing and returns false, which is why BeginRuns can call it without looking at the result.
bool LoopbackRunner::EnterLoopback(SearchManager *manager, const std::string &port)
{
    if (!InState(manager, port, {"Found"}))
        return false;
    return manager->SwitchState(QString::fromStdString(port), MirelEvent(std::queue<CommandSet>(), evStartLoopback, 0));
}

// The counterpart of EnterLoopback: outside loopback it sends nothing and returns false, so Reopen
// and BeginOperation call it whatever state the query is in.
bool LoopbackRunner::LeaveLoopback(SearchManager *manager, const std::string &port)
{
    if (!InState(manager, port, {"MirelLoopback"}))
        return false;
    return manager->SwitchState(QString::fromStdString(port), MirelEvent(std::queue<CommandSet>(), evFinished, 0));
}

// Milliseconds for one run. A positive m_runTimeout replaces the sum; otherwise a preference of
// 1000 gives 1000 + 4500 = 5500. The operation watchdog is a multiple of this value too.
int LoopbackRunner::RunTimeout() const
{
    if (m_runTimeout > 0)
        return m_runTimeout;
    // The engine's own timeout for 32 bytes at the slowest rate, its loopback air
    // delay and the preference, with room to spare.
    return Preferences::Instance().CommTimeout() + 900 + 600 + 3000;
}

// The failure ratio is taken over the planned runs, not those made so far. With 20 runs and a
// criteria of 75, 0.25 may fail: the fifth failure (0.25) lets the test go on, the sixth (0.3)
// ends it.
bool LoopbackRunner::ShouldContinue(int runsLeft, int totalRuns, int criteria, int failures)
{
    if (runsLeft <= 0 || totalRuns <= 0)
        return false;
    const double allowed = (100.0 - criteria) / 100.0;
    const float failed = static_cast<float>(failures) / static_cast<float>(totalRuns);
    return allowed >= failed;
}

// Runs skipped by an early stop count against the result, as the divisor is the planned total. The
// comparison is strict: with a criteria of 75, 16 of 20 (80 percent) passes and 15 of 20 does not.
bool LoopbackRunner::PassRule(int successes, int totalRuns, int criteria)
{
    if (totalRuns <= 0)
        return false;
    const float percent = static_cast<float>(successes) / static_cast<float>(totalRuns) * 100.0f;
    return percent > static_cast<float>(criteria);
}

// Returns false without touching any state when something is already under way or the device has
// no port. True means the test has begun; its result comes later through Finished or Failed.
bool LoopbackRunner::Start(Device *device, int runs, int criteria)
{
    if (Busy() || !m_manager || !PortProblem::HasPort(device))
        return false;
    m_device = device;
    m_reopened = DevicesFound::DevicePtr();
    m_totalRuns = runs;
    m_runsLeft = runs;
    m_criteria = criteria;
    m_successes = 0;
    m_failures = 0;
    m_lastRunPassed = false;
    m_portLost = false;
    m_reopenTried = false;
    // Set before the first run or search begins, because WriteRadioCompleted, RunTimedOut and
    // OnReopenEnded all ignore what reaches them while this is false.
    m_running = true;
    // A query that no longer holds the radio lost its port; searching the port again
    // opens it afresh, whatever became of the old handle.
    if (InState(m_manager, device->SerialSets().PortName(), {"MirelLoopback", "Found"}))
        BeginRuns();
    else
        Reopen();
    return true;
}

void LoopbackRunner::BeginRuns()
{
    EnterLoopback(m_manager, m_device->SerialSets().PortName());
    // A unique connection, so that coming here again cannot make one batch count as two runs.
    // Reopen and End take it away.
    connect(m_manager, &SearchManager::BatchResponse, this, &LoopbackRunner::WriteRadioCompleted, Qt::UniqueConnection);
    StartRun();
}

void LoopbackRunner::Reopen()
{
    // Marks the one reopening a test is allowed; WriteRadioCompleted reads it before trying this
    // way again.
    m_reopenTried = true;
    m_watchdog.stop();
    // Batches answered during the search are not loopback runs and must not reach the counters.
    // BeginRuns connects the signal again once the radio is found.
    disconnect(m_manager, &SearchManager::BatchResponse, this, &LoopbackRunner::WriteRadioCompleted);
    const QString port = Port();
    TW_LOG(lcLoopback, logDevice,
           "LoopbackRunner: " << port.toStdString() << ": searching the port again before the test");
    // A query held in loopback ignores its port closing; from found it searches afresh.
    LeaveLoopback(m_manager, port.toStdString());
    // The search object is made on first need and kept for later tests, so its Ended signal is
    // connected once.
    if (!m_reopen) {
        m_reopen = new RadioSearch(m_manager, m_found, this);
        connect(m_reopen, &RadioSearch::Ended, this, &LoopbackRunner::OnReopenEnded);
    }
    emit Reopening(port);
    m_reopen->Start(QList<QString>{port});
}

void LoopbackRunner::OnReopenEnded()
{
    // End clears m_running before it cancels a search, so the end of a cancelled search stops here
    // and is not reported as a failure.
    if (!m_running)
        return;
    const QString port = Port();
    const RadioSearch::PortResult result = m_reopen->Result(port);
    if (result.outcome != RadioSearch::PortOutcome::Found || !result.device) {
        const QString why = result.text.isEmpty() ? QStringLiteral("no radio answered") : result.text;
        Fail(QStringLiteral("the radio was not found again on %1 (%2)").arg(port, why), true);
        return;
    }
    // m_device is a plain pointer into what m_reopened holds, so the two are set together and
    // m_reopened must be kept as long as m_device is used.
    m_reopened = result.device;
    m_device = m_reopened.get();
    if (m_found && m_found->Contains(port))
        m_found->Select(port, true);
    emit Reopened(port);
    // A slot connected to Reopened may have called Stop, so the flag is read again before any run
    // starts.
    if (m_running)
        BeginRuns();
}

// The test is closed and m_portLost is set before the signal goes out, so a slot on Failed sees
// the final state and can call Start again.
void LoopbackRunner::Fail(const QString &reason, bool portLost)
{
    m_portLost = portLost;
    End();
    emit Failed(reason);
}

// Ends an operation or a test without emitting Finished, Failed, HardResetDone or Refound; whoever
// calls it already knows.
void LoopbackRunner::Stop()
{
    DropOperation();
    if (!m_running)
        return;
    End();
}

void LoopbackRunner::StartRun()
{
    // Starting a running timer restarts it, so the limit applies to one run and not to the whole
    // test.
    m_watchdog.start(RunTimeout());
    m_manager->IssueCommand(QString::fromStdString(m_device->SerialSets().PortName()), m_device->Loopback());
}

void LoopbackRunner::WriteRadioCompleted(std::queue<CommandSet> batch)
{
    if (!m_running)
        return;
    // Other commands on the manager also report their batches here. Returning before the watchdog
    // is stopped keeps the current run's time limit in force.
    if (!batch.empty() && batch.front().Name() != "Loopback")
        return;
    m_watchdog.stop();

    // The first status other than rsMatched decides the run. The loop stops there, and the entries
    // behind it stay in the batch for the log below.
    tagResponseStatus outcome = rsMatched;
    while (!batch.empty()) {
        // A copy: the entry is popped before it is judged.
        const CommandSet command = batch.front();
        TW_LOG(lcLoopback, logTrace,
               "PointToPointLoopbackContent: received "
                   << command.Name() << ": status = " << GetStringResponseStatus(command.status)
                   << " rep: " << Utilities::ConvertToString(command.RadioResponse().Data(), 0, 6, false));
        batch.pop();
        if (command.status != rsMatched) {
            outcome = command.status;
            break;
        }
    }

    const bool passed = outcome == rsMatched;
    if (passed) {
        ++m_successes;
    } else if (outcome == rsNotSent || outcome == rsMismatch || outcome == rsTimedOut) {
        // These three statuses are taken as a failed run, and the test goes on; any other mismatch
        // is handled below as a port error.
        ++m_failures;
        while (!batch.empty()) {
            const CommandSet &command = batch.front();
            TW_LOG(lcLoopback, logTrace, command.Name() << " with status " << GetStringResponseStatus(command.status));
            TW_LOG(lcLoopback, logError,
                   "The WriteRadio:" << command.Name() << " " << static_cast<int>(command.status));
            batch.pop();
        }
    } else {
        // A port error says nothing about the link; the test cannot go on.
        TW_LOG(lcLoopback, logError,
               "LoopbackRunner: " << m_device->SerialSets().PortName() << ": run ended with "
                                  << GetStringResponseStatus(outcome));
        // Only a test with no counted run is reopened, so results from before and after a
        // reopening are not mixed. m_runsLeft has not been lowered yet, so the reopened test still
        // makes all its runs.
        if (m_successes + m_failures == 0 && !m_reopenTried) {
            // The port broke before this test made a run (unplugged and plugged in
            // again since the last one): it is opened afresh once.
            Reopen();
            return;
        }
        const QString port = Port();
        Fail(PortProblem::Exists(port) ? QStringLiteral("the port %1 stopped working").arg(port)
                                       : QStringLiteral("the port %1 went away").arg(port),
             true);
        return;
    }
    m_lastRunPassed = passed;
    emit RunCompleted(passed, m_successes, m_failures);

    --m_runsLeft;
    // Without m_earlyStop all planned runs are made, however many have failed.
    const bool goOn = m_earlyStop ? ShouldContinue(m_runsLeft, m_totalRuns, m_criteria, m_failures) : m_runsLeft > 0;
    if (goOn)
        StartRun();
    else
        Finish();
}

// Silence ends the whole test instead of counting as one failed run. Whether the port still exists
// decides the message and the portLost flag.
void LoopbackRunner::RunTimedOut()
{
    if (!m_running)
        return;
    TW_LOG(lcLoopback, logError,
           "LoopbackRunner: " << m_device->SerialSets().PortName() << ": no answer to a loopback run");
    const QString port = Port();
    if (!PortProblem::Exists(port)) {
        Fail(QStringLiteral("the port %1 went away").arg(port), true);
        return;
    }
    Fail(QStringLiteral("no answer from the radio to a loopback run"), false);
}

void LoopbackRunner::Finish()
{
    // Judged before End and reported after it, so a slot on Finished finds the runner free for
    // another test.
    const bool passed = PassRule(m_successes, m_totalRuns, m_criteria);
    End();
    emit Finished(passed, m_successes, m_failures);
}

// Common end of Stop, Fail and Finish. The counters and m_device stay readable, and the query is
// left in loopback; BeginOperation takes it out when an operation needs that.
void LoopbackRunner::End()
{
    m_watchdog.stop();
    disconnect(m_manager, &SearchManager::BatchResponse, this, &LoopbackRunner::WriteRadioCompleted);
    m_running = false;
    // Cancelling reports the search's end at once; with the test over it is ignored.
    if (m_reopen && m_reopen->Running())
        m_reopen->Cancel();
}

QString LoopbackRunner::Port() const
{
    return m_device ? QString::fromStdString(m_device->SerialSets().PortName()) : QString();
}

// Common start of HardReset and Refind; nothing changes when it returns false. With a RunTimeout
// of 5500 a hard reset gets 22000 ms and a re-find 11000 ms before the watchdog reports failure.
bool LoopbackRunner::BeginOperation(Device *device, Operation operation)
{
    if (Busy() || !device ||
        !InState(m_manager, device->SerialSets().PortName(), {"Found", "MirelLoopback", "WasFound"}))
        return false;
    m_device = device;
    m_operation = operation;
    m_resetSeen = false;
    // The query only resets or reopens from its found state.
    LeaveLoopback(m_manager, device->SerialSets().PortName());
    // A reset radio restarts and is searched for again; a re-find is one reopen and a ping.
    m_operationWatchdog.start(operation == Operation::opHardReset ? 4 * RunTimeout() : 2 * RunTimeout());
    return true;
}

// Completes in two steps: OnDeviceReset reopens the port, then OnDeviceFound reports success. Both
// signals are connected before the event is sent, so neither can be missed.
bool LoopbackRunner::HardReset(Device *device)
{
    if (!BeginOperation(device, Operation::opHardReset))
        return false;
    connect(m_manager, QOverload<std::string>::of(&SearchManager::DeviceReset), this, &LoopbackRunner::OnDeviceReset,
            Qt::UniqueConnection);
    connect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this, &LoopbackRunner::OnDeviceFound,
            Qt::UniqueConnection);
    m_manager->Activate(device->SerialSets().PortName(), MirelEvent(std::queue<CommandSet>(), evHardReset, 0));
    return true;
}

// Reopens the port with the device's own settings and then pings. Success is judged from the
// ping's batch in OnPingAnswered, not from the state change.
bool LoopbackRunner::Refind(Device *device)
{
    if (!BeginOperation(device, Operation::opRefind))
        return false;
    connect(m_manager, &SearchManager::BatchResponse, this, &LoopbackRunner::OnPingAnswered, Qt::UniqueConnection);
    m_manager->SwitchState(Port(), MirelEvent(device->SerialSets(), evChangeSettings, 0));
    m_manager->IssueCommand(Port(), device->CreatePing());
    return true;
}

void LoopbackRunner::OnDeviceReset(std::string port)
{
    if (m_operation != Operation::opHardReset || m_resetSeen || QString::fromStdString(port) != Port())
        return;
    // Lets a second reset report for the same operation pass without reopening the port again, and
    // tells OnDeviceFound that a find now belongs to the restarted radio.
    m_resetSeen = true;
    // Reopening the port makes the query ping the restarted radio. Queued: this
    // signal comes from inside the query's own state change.
    m_manager->Activate(port, MirelEvent(m_device->SerialSets(), evChangeSettings, 0));
}

void LoopbackRunner::OnDeviceFound(QueryDevice *query)
{
    if (m_operation != Operation::opHardReset || !m_resetSeen || !query || query->PortName() != Port().toStdString())
        return;
    // Called by name, so OperationDone must stay a slot or an invokable method with this exact
    // signature; a mismatch shows up at run time, not when building.
    QMetaObject::invokeMethod(this, "OperationDone", Qt::QueuedConnection, Q_ARG(bool, true));
}

void LoopbackRunner::OnPingAnswered(std::queue<CommandSet> batch)
{
    // EnterAT marks the batch of the ping sent by Refind; other batches on the manager are passed
    // over.
    if (m_operation != Operation::opRefind || batch.empty() || batch.front().Name() != "EnterAT")
        return;
    bool ok = true;
    while (!batch.empty()) {
        ok = ok && batch.front().status == rsMatched;
        batch.pop();
    }
    // Queued: the answer comes from inside the query's own state change.
    QMetaObject::invokeMethod(this, "OperationDone", Qt::QueuedConnection, Q_ARG(bool, ok));
}

// Leaves m_device alone, because OperationDone still needs Port() afterwards. Calling it with no
// operation under way does nothing.
void LoopbackRunner::DropOperation()
{
    if (m_operation == Operation::opNone)
        return;
    m_operation = Operation::opNone;
    m_operationWatchdog.stop();
    disconnect(m_manager, QOverload<std::string>::of(&SearchManager::DeviceReset), this,
               &LoopbackRunner::OnDeviceReset);
    disconnect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this,
               &LoopbackRunner::OnDeviceFound);
    disconnect(m_manager, &SearchManager::BatchResponse, this, &LoopbackRunner::OnPingAnswered);
}

void LoopbackRunner::OperationDone(bool ok)
{
    // Copied first, since DropOperation resets the member and the signal below depends on it. A
    // watchdog expiry and a queued answer can both arrive; the later one finds opNone and returns.
    const Operation operation = m_operation;
    if (operation == Operation::opNone)
        return;
    DropOperation();
    const QString port = Port();
    if (!ok)
        TW_LOG(lcLoopback, logError,
               "LoopbackRunner: " << port.toStdString() << ": the radio did not answer after "
                                  << (operation == Operation::opHardReset ? "a hard reset" : "reopening its port"));
    // Puts a radio that is back in Found into loopback again; in other states, as after a failure,
    // this does nothing.
    EnterLoopback(m_manager, port.toStdString());
    if (operation == Operation::opHardReset)
        emit HardResetDone(port, ok);
    else
        emit Refound(port, ok);
}
