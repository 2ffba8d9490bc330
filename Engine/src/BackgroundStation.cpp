// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/BackgroundStation.h>

#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/PlanCheck.h>
#include <tunewright/engine/RadioSearch.h>
#include <tunewright/engine/SearchManager.h>

#include <QMetaObject>

// Runs a provisioning station on a thread of its own and mirrors its state for the owner's thread.
// Calls go over as functions queued to a context object living on the station's thread; reports
// come back as copies queued to this object. The station and its ledger are touched only over
// there, while the slots, ports, flags and signals belong to this side, so no lock is needed.
// Start checks the plan, frees the ports and queues the start; Stop queues a request, and the run
// counts as ended once the finished report arrives.
BackgroundStation::BackgroundStation(SearchManager *manager, Ledger *ledger, QObject *parent)
    : QObject(parent), m_manager(manager)
{
    // The station's thread opens a connection of its own to the same database.
    Ledger &target = ledger ? *ledger : Ledger::Default();
    m_ledgerTarget = target.Target();
    m_ledgerFile = target.LocalFile();
    m_thread.setObjectName(QStringLiteral("ProvisioningStation"));
    // Made without a parent, because Qt does not move an object that has one to another thread.
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    // Deleted on its own thread as the thread ends.
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

BackgroundStation::~BackgroundStation()
{
    // The station, its writers and its ledger connection end where they were made; nothing
    // there waits for this thread, so waiting here cannot deadlock.
    QMetaObject::invokeMethod(
        m_context, [this]() { EndThere(); }, Qt::BlockingQueuedConnection);
    // Ends the event loop only after the blocking call above has returned, so the station is
    // already deleted by then.
    m_thread.quit();
    m_thread.wait();
}

// A true result means the start was queued, not that the station runs: it can still refuse on its
// own thread, which arrives later as startFailed followed by finished.
bool BackgroundStation::Start(const NetworkPlan &plan, const QStringList &ports, bool once)
{
    m_startError.clear();
    m_planErrors.clear();
    if (m_running) {
        m_startError = QStringLiteral("the station is already running");
        return false;
    }
    m_planErrors = PlanCheck::Check(plan);
    if (!m_planErrors.isEmpty()) {
        m_startError = QStringLiteral("the plan has problems");
        return false;
    }
    m_plan = plan;
    // One fresh status per planned slot; Total and the index checks rest on this, so it comes
    // before any report of the new run.
    m_slots.assign(static_cast<size_t>(plan.Count()), ProvisioningStation::SlotStatus());
    m_failures = 0;
    m_running = true;
    m_stopping = false;
    // The ports the station watches from the start are given up by this thread's manager
    // now; ports plugged in later as they are reported.
    m_ports = ports.isEmpty() ? QStringList(RadioSearch::PresentPorts()) : ports;
    // The ports are closed before the start is queued, so that the station finds them free when it
    // opens them.
    if (m_manager) {
        for (const QString &port : m_ports)
            m_manager->ClosePort(port);
    }
    // Copied here so that the queued function does not read members from the other thread.
    const int stepTimeout = m_stepTimeout;
    const int searchTimeout = m_searchTimeout;
    QMetaObject::invokeMethod(
        m_context,
        [this, plan, ports, once, stepTimeout, searchTimeout]() {
            StartThere(plan, ports, once, stepTimeout, searchTimeout);
        },
        Qt::QueuedConnection);
    emit progress(Done(), Total());
    emit portsChanged(m_ports);
    return true;
}

void BackgroundStation::Stop()
{
    // A second request while stopping is dropped; the flag falls when the end is reported or by
    // the next start.
    if (!m_running || m_stopping)
        return;
    m_stopping = true;
    QMetaObject::invokeMethod(
        m_context,
        [this]() {
            // Looked up when the call runs, not when it was queued: there may be no station by
            // then.
            if (m_station)
                m_station->Stop();
        },
        Qt::QueuedConnection);
}

ProvisioningStation::SlotState BackgroundStation::State(int index) const
{
    // An index outside the plan, as before the first start, reads as a waiting slot.
    if (index < 0 || index >= Total())
        return ProvisioningStation::ssWaiting;
    return m_slots[static_cast<size_t>(index)].state;
}

int BackgroundStation::Done() const
{
    int n = 0;
    // Counted anew on each call from the mirrored slots, so the progress cannot drift from them;
    // only verified slots count.
    for (const ProvisioningStation::SlotStatus &s : m_slots)
        n += s.state == ProvisioningStation::ssVerified ? 1 : 0;
    return n;
}

QString BackgroundStation::ProgressText() const
{
    return QStringLiteral("%1 of %2 done").arg(Done()).arg(Total());
}

// ---------------------------------------------------------------- the station's thread

void BackgroundStation::StartThere(const NetworkPlan &plan, const QStringList &ports, bool once, int stepTimeout,
                                   int searchTimeout)
{
    // The station of an earlier run is kept after it finishes and goes here, before its successor
    // is made.
    EndThere();
    m_stationLedger = new Ledger(m_ledgerTarget, m_ledgerFile);
    m_station = new ProvisioningStation(nullptr, m_stationLedger);
    m_station->StepTimeout(stepTimeout);
    m_station->SearchTimeout(searchTimeout);
    ProvisioningStation *station = m_station;
    // These run here, on the station's thread (m_context's), and send a copy of what the
    // station reports to this object's thread.
    connect(station, &ProvisioningStation::slotChanged, m_context, [this, station](int index) {
        // Taken by value on the station's thread; the station may change the slot again before the
        // copy is read.
        const ProvisioningStation::SlotStatus status = station->Slots()[static_cast<size_t>(index)];
        QMetaObject::invokeMethod(
            this, [this, index, status]() { SlotReported(index, status); }, Qt::QueuedConnection);
    });
    // Signal to signal across threads: Qt queues it, so it is emitted on this object's thread.
    connect(station, &ProvisioningStation::radioRefused, this, &BackgroundStation::radioRefused);
    connect(station, &ProvisioningStation::portsChanged, m_context, [this](const QStringList &ports) {
        QMetaObject::invokeMethod(
            this, [this, ports]() { PortsReported(ports); }, Qt::QueuedConnection);
    });
    connect(station, &ProvisioningStation::finished, m_context, [this, station]() {
        const int failures = station->Failures();
        QMetaObject::invokeMethod(
            this, [this, failures]() { Ended(failures); }, Qt::QueuedConnection);
    });
    // The start error leads and the plan errors follow, joined with "; " into one reason.
    if (!station->Start(plan, ports, once)) {
        QStringList why = station->PlanErrors();
        if (!station->StartError().isEmpty())
            why.prepend(station->StartError());
        const QString reason = why.join(QStringLiteral("; "));
        QMetaObject::invokeMethod(
            this,
            [this, reason]() {
                m_startError = reason;
                m_running = false;
                m_stopping = false;
                emit startFailed(reason);
                emit finished();
            },
            Qt::QueuedConnection);
    }
}

void BackgroundStation::EndThere()
{
    // The station goes before the ledger it was given, and both pointers are cleared so that a
    // second call does nothing.
    delete m_station;
    m_station = nullptr;
    delete m_stationLedger;
    m_stationLedger = nullptr;
}

// ---------------------------------------------------------------- this thread

void BackgroundStation::SlotReported(int index, const ProvisioningStation::SlotStatus &status)
{
    // Guards the array access below against an index the present plan does not have.
    if (index < 0 || index >= Total())
        return;
    m_slots[static_cast<size_t>(index)] = status;
    emit slotChanged(index);
    emit progress(Done(), Total());
}

void BackgroundStation::PortsReported(const QStringList &ports)
{
    if (m_manager) {
        for (const QString &port : ports) {
            // Only ports new to the list are closed. With COM3 known and COM3 and COM4 reported,
            // COM4 alone is given up.
            if (!m_ports.contains(port))
                m_manager->ClosePort(port);
        }
    }
    m_ports = ports;
    emit portsChanged(ports);
}

void BackgroundStation::Ended(int failures)
{
    m_failures = failures;
    // The flags fall before the signal, so a receiver may start the next run from it.
    m_running = false;
    m_stopping = false;
    emit finished();
}
