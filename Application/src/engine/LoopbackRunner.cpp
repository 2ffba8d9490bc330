/*
 * Runs a series of loopback batches on one radio and judges the link by the share of them that
 * come back matched. Start connects to the manager's batch signal and sends the first batch; the
 * reply handler scores each answer and then sends the next batch or finishes, so the runs follow
 * one another and never overlap. A watchdog restarted for each run ends the test when no answer
 * comes. Each way a running test ends goes through End, which disconnects and clears the running
 * flag before a result signal goes out.
 */
#include "LoopbackRunner.h"

#include "LoggerTS.h"
#include "MirelDevice.h"
#include "MirelEvent.h"
#include "Preferences.h"
#include "SearchManager.h"
#include "Utilities.h"

LoopbackRunner::LoopbackRunner(SearchManager *manager, QObject *parent) : QObject(parent), m_manager(manager)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &LoopbackRunner::RunTimedOut);
}

LoopbackRunner::~LoopbackRunner()
{
    if (m_manager)
        disconnect(m_manager, &SearchManager::BatchResponse, this, &LoopbackRunner::WriteRadioCompleted);
}

bool LoopbackRunner::EnterLoopback(SearchManager *manager, const std::string &port)
{
    if (!manager || port == "NotSet")
        return false;
    return manager->SwitchState(QString::fromStdString(port),
                                MirelEvent(std::queue<CommandSet>(), evStartLoopback, 0));
}

bool LoopbackRunner::LeaveLoopback(SearchManager *manager, const std::string &port)
{
    if (!manager || port == "NotSet")
        return false;
    return manager->SwitchState(QString::fromStdString(port), MirelEvent(std::queue<CommandSet>(), evFinished, 0));
}

int LoopbackRunner::RunTimeout() const
{
    if (m_runTimeout > 0)
        return m_runTimeout;
    // The engine's own timeout for 32 bytes at the slowest rate, its loopback air
    // delay and the preference, with room to spare.
    return Preferences::Instance().CommTimeout() + 900 + 600 + 3000;
}

// Failures are measured against the planned total, not the runs done so far, so the test stops
// once they use up the allowed share. With 100 runs and criteria 95 the share is 0.05: 4 failures
// (0.04) let it go on, 6 (0.06) end it.
bool LoopbackRunner::ShouldContinue(int runsLeft, int totalRuns, int criteria, int failures)
{
    if (runsLeft <= 0 || totalRuns <= 0)
        return false;
    const double allowed = (100.0 - criteria) / 100.0;
    const float failed = static_cast<float>(failures) / static_cast<float>(totalRuns);
    return allowed >= failed;
}

bool LoopbackRunner::PassRule(int successes, int totalRuns, int criteria)
{
    // A test started with 0 runs still sends one batch, but ends here as not passed, and the
    // division by zero is avoided.
    if (totalRuns <= 0)
        return false;
    // Runs skipped by an early stop count against the radio, because the divisor is the planned
    // total: 96 successes of 100 give 96 and pass criteria 95, while 94 do not.
    const float percent = static_cast<float>(successes) / static_cast<float>(totalRuns) * 100.0f;
    return percent > static_cast<float>(criteria);
}

bool LoopbackRunner::Start(MirelDevice *device, int runs, int criteria)
{
    if (m_running || !m_manager || !device || device->SerialSets().PortName() == "NotSet")
        return false;
    m_device = device;
    m_totalRuns = runs;
    m_runsLeft = runs;
    m_criteria = criteria;
    m_successes = 0;
    m_failures = 0;
    m_passed = false;
    m_running = true;
    // Connected before the first command goes out, so that an early answer is not lost. The unique
    // connection keeps one answer from being scored twice.
    connect(m_manager, &SearchManager::BatchResponse, this, &LoopbackRunner::WriteRadioCompleted,
            Qt::UniqueConnection);
    StartRun();
    return true;
}

void LoopbackRunner::Stop()
{
    if (!m_running)
        return;
    End();
}

void LoopbackRunner::StartRun()
{
    // Starting the timer again replaces the bound of the previous run, so the bound applies to
    // each run and not to the whole test.
    m_watchdog.start(RunTimeout());
    m_manager->IssueCommand(QString::fromStdString(m_device->SerialSets().PortName()), m_device->Loopback());
}

void LoopbackRunner::WriteRadioCompleted(std::queue<CommandSet> batch)
{
    if (!m_running)
        return;
    // The manager's signal also brings batches of other commands; these are dropped before the
    // watchdog is stopped, so the wait for the loopback answer goes on.
    if (!batch.empty() && batch.front().Name() != "Loopback")
        return;
    m_watchdog.stop();

    tagResponseStatus outcome = rsMatched;
    while (!batch.empty()) {
        // A copy: the entry is popped before it is judged.
        const CommandSet command = batch.front();
        TW_LOG(logTrace, "PointToPointLoopbackContent: received "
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
        // Only these three statuses count as a failed run. The unmatched command was popped above,
        // so the loop below logs just the commands queued behind it.
        ++m_successes;
    } else if (outcome == rsNotSent || outcome == rsMismatch || outcome == rsTimedOut) {
        ++m_failures;
        while (!batch.empty()) {
            const CommandSet &command = batch.front();
            TW_LOG(logTrace, command.Name() << " with status " << GetStringResponseStatus(command.status));
            TW_LOG(logError, "The WriteRadio:" << command.Name() << " " << static_cast<int>(command.status));
            batch.pop();
        }
    } else {
        // A port error says nothing about the link; the test cannot go on.
        TW_LOG(logError, "LoopbackRunner: " << m_device->SerialSets().PortName() << ": run ended with "
                                            << GetStringResponseStatus(outcome));
        // The test is closed before the signal, so a slot may call Start again; Start refuses
        // while the running flag is set.
        End();
        emit Failed(QStringLiteral("the port reported an error (%1)")
                        .arg(QString::fromStdString(GetStringResponseStatus(outcome))));
        return;
    }
    // Emitted before the run is taken off, so RunsLeft() read in a slot still includes the run
    // just scored.
    emit RunCompleted(passed, m_successes, m_failures);

    --m_runsLeft;
    if (ShouldContinue(m_runsLeft, m_totalRuns, m_criteria, m_failures))
        StartRun();
    else
        Finish();
}

void LoopbackRunner::RunTimedOut()
{
    if (!m_running)
        return;
    TW_LOG(logError, "LoopbackRunner: " << m_device->SerialSets().PortName() << ": no answer to a loopback run");
    End();
    emit Failed(QStringLiteral("no answer from the radio to a loopback run"));
}

void LoopbackRunner::Finish()
{
    m_passed = PassRule(m_successes, m_totalRuns, m_criteria);
    End();
    emit Finished(m_passed, m_successes, m_failures);
}

void LoopbackRunner::End()
{
    m_watchdog.stop();
    disconnect(m_manager, &SearchManager::BatchResponse, this, &LoopbackRunner::WriteRadioCompleted);
    m_running = false;
}
