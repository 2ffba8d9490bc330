// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/NetworkPlan.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Ledger;
class SearchManager;

// The provisioning station: watches serial ports, and whenever a radio appears it
// identifies the radio, picks its slot of the network plan (its pinned MAC address
// first, else the next open slot of a role its model can take), plans the slot's
// settings and writes them through a ConfigurationWriter (snapshot, MAC check, verify,
// re-find), many radios at once, one writer per port. A radio already provisioned under
// the plan is read back and compared, not written again; a radio that fits no open slot
// is refused and left untouched. Its state is the ledger (Ledger::opPlan once per
// network, Ledger::opProvision per radio, a slot taken by an atomic claim), so a
// station started again, or a second station on the same ledger, continues the plan.
// Lives on the thread that made it (a BackgroundStation's for the wizard, the main
// thread of portwise) and is driven by its signals; owned by the BackgroundStation or the tool.
class ProvisioningStation : public QObject
{
    Q_OBJECT

public:
    enum SlotState : int {
        ssWaiting = 0, // no radio yet (or its write was lost; the slot is open again)
        ssWriting,     // a radio is being written or read back
        ssVerified,    // the radio holds the slot's settings, read back
        ssFailed,      // the last radio's write failed (`reason` says why and where its settings from
                       // before are); the slot is open again for the next radio
    };

    struct SlotStatus
    {
        SlotState state = ssWaiting;
        QString reason;          // failed: why, and where the previous settings are
        QString mac;             // the radio in the slot; empty while waiting
        QString port;            // where that radio was written
        QString model;           // its model name
        QString identity;        // its identity text
        QString station;         // the station that wrote it (another one's when read from the ledger)
        bool reverified = false; // verified by reading back, nothing written this time
    };

    // `manager` (not owned) reaches the ports; null: the station makes its own. `ledger`
    // (not owned) keeps the state; null: Ledger::Default().
    explicit ProvisioningStation(SearchManager *manager = nullptr, Ledger *ledger = nullptr, QObject *parent = nullptr);
    // Cancels writes still running (Stop() first to let them finish).
    ~ProvisioningStation() override;

    // Starts provisioning `plan` on `ports`, or, when empty, on every serial port and
    // extra port present now or plugged in later. `once`: only the radios present now,
    // then finished(). False, with nothing started, when the plan has problems
    // (PlanErrors()) or the ledger refuses it (StartError(): the network was provisioned
    // under other settings, or the ledger cannot be used).
    bool Start(const NetworkPlan &plan, const QStringList &ports = QStringList(), bool once = false);
    // Stops watching; writes in progress finish first, then finished().
    void Stop();
    bool Running() const;
    // Whether Stop() was asked and writes are still finishing.
    bool Stopping() const;

    QString StartError() const;
    QStringList PlanErrors() const;
    const NetworkPlan &Plan() const;
    const std::vector<SlotStatus> &Slots() const;
    SlotState State(int index) const;
    // "waiting", "writing", "verified", "failed".
    static QString StateText(SlotState state);
    // Slots verified, and all slots.
    int Done() const;
    int Total() const;
    // Radios whose write failed in this run.
    int Failures() const;
    // The network's system ID (drawn once for "random"); valid after a successful Start.
    unsigned SystemId() const;
    // The ports being watched now.
    QStringList WatchedPorts() const;
    // "5 of 13 done".
    QString ProgressText() const;

    // Bounds of each write step and of one search of a port in milliseconds (tests,
    // tools); 0: derived from the preferences.
    void StepTimeout(int ms);
    void SearchTimeout(int ms);

signals:
    void slotChanged(int index);
    void progress(int done, int total);
    // A radio on `port` was left untouched: it fits no open slot, the plan is full, ...
    void radioRefused(QString port, QString reason);
    // The set of watched ports changed (a port plugged in or gone).
    void portsChanged(QStringList ports);
    // Watching ended (Stop(), or the radios of a `once` run are done).
    void finished();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
