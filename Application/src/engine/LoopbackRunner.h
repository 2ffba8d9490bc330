#pragma once

#include "CommandSet.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <queue>
#include <string>

class MirelDevice;
class SearchManager;

// Runs one loopback test on a found radio: a series of loopback batches sent through
// the search manager, counting successes and failures, stopping early once the pass
// mark can no longer be reached, and passing only when the success percentage is
// strictly greater than the criteria. Owned by the test page or tool that uses it; the
// radio's query must be in its loopback state (EnterLoopback) while a test runs.
class LoopbackRunner : public QObject
{
    Q_OBJECT

public:
    explicit LoopbackRunner(SearchManager *manager, QObject *parent = nullptr);
    ~LoopbackRunner() override;

    // Moves the port's query into its loopback state and back to found.
    static bool EnterLoopback(SearchManager *manager, const std::string &port);
    static bool LeaveLoopback(SearchManager *manager, const std::string &port);

    // Starts a test of `runs` runs (0 still sends one run) with the pass mark `criteria`
    // in percent. `device` is not owned and must outlive the test. False when the
    // device has no port or a test is running.
    bool Start(MirelDevice *device, int runs, int criteria);
    // Ends a running test at once; answers still on their way are ignored.
    void Stop();

    bool Running() const { return m_running; }
    int TotalRuns() const { return m_totalRuns; }
    int RunsLeft() const { return m_runsLeft; }
    int Successes() const { return m_successes; }
    int Failures() const { return m_failures; }
    int Criteria() const { return m_criteria; }
    // Whether the last finished test passed.
    bool Passed() const { return m_passed; }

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

public slots:
    void WriteRadioCompleted(std::queue<CommandSet> batch);

private slots:
    void RunTimedOut();

private:
    void StartRun();
    void Finish();
    void End();

    SearchManager *m_manager = nullptr;
    MirelDevice *m_device = nullptr;
    bool m_running = false;
    bool m_passed = false;
    int m_runsLeft = 0;
    int m_totalRuns = 0;
    int m_successes = 0;
    int m_failures = 0;
    int m_criteria = 95;
    int m_runTimeout = 0;
    QTimer m_watchdog;
};
