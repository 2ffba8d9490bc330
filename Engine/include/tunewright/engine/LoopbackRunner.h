// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandSet.h"
#include <tunewright/engine/DevicesFound.h>
#include <tunewright/engine/RadioSearch.h>

#include <QObject>
#include <QString>
#include <QTimer>

#include <queue>
#include <string>

class Device;
class QueryDevice;
class SearchManager;

// Runs one loopback test on a found radio: a series of loopback batches sent through
// the search manager, counting successes and failures, stopping early once the pass
// mark can no longer be reached, and passing only when the success percentage is
// strictly greater than the criteria. Owned by the test page or tool that uses it; the
// radio's query must be in its loopback state (EnterLoopback) while a test runs.
// Between tests it also hard-resets or re-finds the radio, stepping its query out of
// the loopback state for the operation and back in afterwards. A test started after
// the port went away (an unplugged radio or adapter) first searches that port again
// and runs once the radio is back.
class LoopbackRunner : public QObject
{
    Q_OBJECT

public:
    explicit LoopbackRunner(SearchManager *manager, QObject *parent = nullptr);
    ~LoopbackRunner() override;

    // Moves the port's query into its loopback state and back to found; false (and
    // nothing sent) when the query is not in the state the move starts from.
    static bool EnterLoopback(SearchManager *manager, const std::string &port);
    static bool LeaveLoopback(SearchManager *manager, const std::string &port);

    // Where a radio found again when its port is reopened goes (selected, replacing the
    // port's old entry); not owned. Without one the radio is only used for the test.
    void FoundSet(DevicesFound *found) { m_found = found; }

    // Starts a test of `runs` runs (0 still sends one run) with the pass mark `criteria`
    // in percent. `device` is not owned and must outlive the test. False when the
    // device has no port or a test is running. When the port's query no longer holds
    // the radio (its port was lost), the port is searched again first (Reopening,
    // then Reopened and the runs, or Failed).
    bool Start(Device *device, int runs, int criteria);
    // Ends a running test, or abandons a hard reset or re-find, at once; answers
    // still on their way are ignored.
    void Stop();

    // Hard-resets the radio and waits until it answers again at its settings
    // (HardResetDone). False when the device has no port or the runner is busy.
    bool HardReset(Device *device);
    // Reopens the port at the radio's settings and pings the radio there (Refound).
    // After either the query is back in loopback when the radio answered.
    bool Refind(Device *device);

    bool Running() const { return m_running; }
    // A test or a hard reset or re-find is under way.
    bool Busy() const { return m_running || m_operation != Operation::opNone; }
    int TotalRuns() const { return m_totalRuns; }
    int Successes() const { return m_successes; }
    int Failures() const { return m_failures; }
    int Criteria() const { return m_criteria; }
    // The radio of the last series or operation (the one found again after a reopen,
    // else the one given); not owned.
    Device *RadioUnderTest() const { return m_device; }
    // Whether the most recent counted run came back intact.
    bool LastRunPassed() const { return m_lastRunPassed; }
    // Whether the last test failed because the port stopped working or went away (or
    // the radio was not found on it again), rather than because of the link.
    bool PortLost() const { return m_portLost; }

    // On (the default), a test ends as soon as the pass mark is out of reach; off,
    // every asked run is made (the manual page's series).
    void EarlyStop(bool on) { m_earlyStop = on; }
    bool EarlyStop() const { return m_earlyStop; }

    // Bound for one run in milliseconds; 0 (the default) derives it from the preferences.
    void RunTimeout(int ms) { m_runTimeout = ms; }
    int RunTimeout() const;

    // Whether another run follows, after a run that left `runsLeft` runs to go.
    static bool ShouldContinue(int runsLeft, int totalRuns, int criteria, int failures);
    // The pass rule: a success percentage strictly greater than the criteria.
    static bool PassRule(int successes, int totalRuns, int criteria);

signals:
    void RunCompleted(bool passed, int successes, int failures);
    // The test ended by its rules.
    void Finished(bool passed, int successes, int failures);
    // The test cannot go on (port error, or no answer at all within the bound).
    void Failed(QString reason);
    // A hard reset or re-find ended; `ok` is false when the radio did not answer in time.
    void HardResetDone(QString port, bool ok);
    void Refound(QString port, bool ok);
    // The test waits while the lost port is searched again; then the radio is back.
    void Reopening(QString port);
    void Reopened(QString port);

public slots:
    void WriteRadioCompleted(std::queue<CommandSet> batch);

private slots:
    void RunTimedOut();
    void OnDeviceReset(std::string port);
    void OnDeviceFound(QueryDevice *query);
    void OnPingAnswered(std::queue<CommandSet> batch);
    void OperationDone(bool ok);
    // The search of the lost port ended; its result says whether the radio is back.
    void OnReopenEnded();

private:
    // Maintenance operations between tests.
    enum class Operation {
        opNone = 0,  // nothing under way
        opHardReset, // waiting for the reset and the radio's return
        opRefind,    // waiting for the ping after the port was reopened
    };

    bool BeginOperation(Device *device, Operation operation);
    void DropOperation();
    QString Port() const;
    void StartRun();
    // Enters loopback and makes the first run.
    void BeginRuns();
    void Reopen();
    void Finish();
    void End();
    void Fail(const QString &reason, bool portLost);

    SearchManager *m_manager = nullptr;
    DevicesFound *m_found = nullptr;
    Device *m_device = nullptr;
    // The radio found again after a reopen, kept for as long as it is tested.
    DevicesFound::DevicePtr m_reopened;
    RadioSearch *m_reopen = nullptr;
    bool m_portLost = false;
    // A test reopens its port at most once.
    bool m_reopenTried = false;
    bool m_running = false;
    bool m_lastRunPassed = false;
    bool m_earlyStop = true;
    int m_runsLeft = 0;
    int m_totalRuns = 0;
    int m_successes = 0;
    int m_failures = 0;
    int m_criteria = 95;
    int m_runTimeout = 0;
    QTimer m_watchdog;
    Operation m_operation = Operation::opNone;
    bool m_resetSeen = false;
    QTimer m_operationWatchdog;
};
