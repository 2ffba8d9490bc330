// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/ProvisioningStation.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <vector>

class Ledger;
class SearchManager;

// A ProvisioningStation on a thread of its own, for a window: sixteen radios written at
// once keep that thread busy with searches, snapshots and ledger commits, and the window
// must still answer. The station, its searches, writers and its own connection to the
// ledger are made, used and deleted on that thread; this object lives on the window's
// thread, starts and stops the station with queued calls and keeps a copy of what the
// station reports (slots, watched ports, running), so the window reads its state here
// without waiting. Owned by the page that shows the station.
class BackgroundStation : public QObject
{
    Q_OBJECT

public:
    // `manager` (not owned; this thread's) gives up each watched port first. `ledger` (not
    // owned): the database the station records into (through a connection of its own); null:
    // Ledger::Default()'s.
    explicit BackgroundStation(SearchManager *manager = nullptr, Ledger *ledger = nullptr, QObject *parent = nullptr);
    // Ends the station on its thread (writes still running are recorded as cancelled; Stop()
    // first to let them finish) and waits for the thread.
    ~BackgroundStation() override;

    // Checks `plan` here and starts the station on its thread: false, with PlanErrors(),
    // when the plan has problems or a run is going on. A ledger that refuses the plan ends
    // the run soon after with startFailed().
    bool Start(const NetworkPlan &plan, const QStringList &ports = QStringList(), bool once = false);
    // Stops watching; writes in progress finish first, then finished().
    void Stop();
    bool Running() const { return m_running; }
    bool Stopping() const { return m_stopping; }

    QString StartError() const { return m_startError; }
    QStringList PlanErrors() const { return m_planErrors; }
    const NetworkPlan &Plan() const { return m_plan; }
    // The slots as the station last reported them.
    const std::vector<ProvisioningStation::SlotStatus> &Slots() const { return m_slots; }
    ProvisioningStation::SlotState State(int index) const;
    int Done() const;
    int Total() const { return static_cast<int>(m_slots.size()); }
    int Failures() const { return m_failures; }
    QStringList WatchedPorts() const { return m_ports; }
    // "5 of 13 done".
    QString ProgressText() const;

    // Bounds of each write step and of one search of a port (tests, tools); 0: derived
    // from the preferences. Taken by the next Start().
    void StepTimeout(int ms) { m_stepTimeout = ms; }
    void SearchTimeout(int ms) { m_searchTimeout = ms; }

signals:
    void slotChanged(int index);
    void progress(int done, int total);
    void radioRefused(QString port, QString reason);
    void portsChanged(QStringList ports);
    // The ledger refused the plan (StartError() says why); the run is over.
    void startFailed(QString reason);
    // Watching ended (Stop(), the radios of a `once` run are done, or startFailed()).
    void finished();

private:
    // On the station's thread.
    void StartThere(const NetworkPlan &plan, const QStringList &ports, bool once, int stepTimeout, int searchTimeout);
    void EndThere();
    // On this thread: what the station reported.
    void SlotReported(int index, const ProvisioningStation::SlotStatus &status);
    void PortsReported(const QStringList &ports);
    void Ended(int failures);

    SearchManager *m_manager = nullptr;
    QString m_ledgerTarget;
    QString m_ledgerFile;
    QThread m_thread;
    QObject *m_context = nullptr; // lives on m_thread; what the queued calls run on
    // Only touched on m_thread.
    ProvisioningStation *m_station = nullptr;
    Ledger *m_stationLedger = nullptr;

    NetworkPlan m_plan;
    std::vector<ProvisioningStation::SlotStatus> m_slots;
    QStringList m_ports;
    QStringList m_planErrors;
    QString m_startError;
    bool m_running = false;
    bool m_stopping = false;
    int m_failures = 0;
    int m_stepTimeout = 0;
    int m_searchTimeout = 0;
};
