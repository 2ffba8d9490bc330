// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/ProvisioningStation.h>

#include <tunewright/engine/ConfigurationWriter.h>
#include <tunewright/engine/DevicesFound.h>
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/PlanCheck.h>
#include <tunewright/engine/RadioSearch.h>
#include <tunewright/engine/RadioSettings.h>
#include <tunewright/engine/SearchManager.h>
#include <tunewright/engine/SettingsPlan.h>

#include "LoggerTS.h"
#include "MirelDevice.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <map>
#include <set>

namespace {

// The claim that holds a network's settings (its digest and system ID) in the ledger.
const QString planClaim = QStringLiteral("#plan");
const QString verifiedText = QStringLiteral("verified");
// Ports without a radio are searched again after this pause while the station watches.
constexpr int rescanPauseMs = 3000;
// New serial ports are looked for this often when every port is watched.
constexpr int hotPlugPollMs = 1500;
// A write still "in progress" in the ledger after this long was left by a station that
// stopped in its middle: its slot may be taken by another radio.
constexpr qint64 abandonedAfterSeconds = 30 * 60;

QString Mac(const MirelDevice &device)
{
    return RadioSettings::Address(device.MacAddress());
}

} // namespace

// One watched port: its search, the radio found on it and the write in progress.
struct PortJob
{
    enum Phase { phIdle, phSearching, phDeciding, phWriting, phDone };
    QString port;
    Phase phase = phIdle;
    // Each port has a manager of its own: a manager's replies do not say which port they
    // came from, and many writes run at once. Owned by the station.
    SearchManager *manager = nullptr;
    RadioSearch *search = nullptr;         // owned by the station
    ConfigurationWriter *writer = nullptr; // owned by the station; while writing
    // The writer of the last write, kept until the next one: it may be inside its own signal.
    ConfigurationWriter *retired = nullptr;
    DevicesFound::DevicePtr device;
    QString mac;
    int slot = -1;
    LedgerEvent event;
    QTimer *rescan = nullptr; // owned by the station
    bool searchedOnce = false;
};

struct ProvisioningStation::Private
{
    ProvisioningStation *q = nullptr;
    // The program's own manager (not owned), which gives up each watched port first.
    SearchManager *programManager = nullptr;
    Ledger *ledger = nullptr;
    DevicesFound found;
    NetworkPlan plan;
    QString digest;
    unsigned systemId = 0;
    std::vector<SlotStatus> states;
    QStringList planErrors;
    QString startError;
    QStringList requestedPorts;
    std::map<QString, PortJob *> jobs;
    QTimer hotPlug;
    bool running = false;
    bool starting = false;  // the ports are being set up: a port that ends at once ends no run
    int pendingDecides = 0; // radios waiting for their link, about to look again
    // The latest provision event of each slot's radio ("label|mac"), as ReadSlots found it.
    std::map<QString, LedgerEvent> latest;
    bool stopping = false;
    bool once = false;
    int failures = 0;
    int stepTimeout = 0;
    int searchTimeout = 0;

    QString Scope() const { return plan.Network(); }

    bool ReadPlanState();
    void ReadSlots();
    void Watch(const QString &port);
    void Forget(const QString &port);
    void PollPorts();
    void Search(PortJob &job);
    void SearchEnded(PortJob &job, const RadioSearch::PortResult &result);
    void Decide(PortJob &job);
    // The slot `mac` holds among `claims` (slot label -> MAC), or -1.
    int PreviousSlot(const QString &mac, const QMap<QString, QString> &claims) const;
    int TakeSlot(PortJob &job, MirelDevice &device, QString &refusal);
    void Write(PortJob &job, MirelDevice &device);
    void Written(PortJob &job);
    void WriteFailed(PortJob &job, const QString &reason);
    void Settle(PortJob &job);
    void SetSlot(int index, const SlotStatus &status);
    void CheckFinished();
    void ReleaseWriter(PortJob &job);
    // Gives back the slot of a radio that waits for its link.
    void Unclaim(PortJob &job);
    // The writers and the search before the manager they use.
    static void Delete(PortJob *job);
};

ProvisioningStation::ProvisioningStation(SearchManager *manager, Ledger *ledger, QObject *parent)
    : QObject(parent), d(new Private)
{
    d->q = this;
    d->programManager = manager;
    d->ledger = ledger;
    d->hotPlug.setInterval(hotPlugPollMs);
    connect(&d->hotPlug, &QTimer::timeout, this, [this]() { d->PollPorts(); });
}

ProvisioningStation::~ProvisioningStation()
{
    // Nobody listens any more; the ledger still learns how each write ended.
    blockSignals(true);
    d->hotPlug.stop();
    // Nothing goes on after this: no port is searched again and no run ends. The jobs are
    // all recorded before any is deleted, since ending one write looks at the others.
    d->running = false;
    std::map<QString, PortJob *> jobs;
    jobs.swap(d->jobs);
    for (auto &entry : jobs) {
        PortJob *job = entry.second;
        if (job->writer && job->writer->Busy())
            d->WriteFailed(*job, QStringLiteral("the station was closed during the write"));
        else
            d->Unclaim(*job);
    }
    for (auto &entry : jobs)
        d->Delete(entry.second);
}

bool ProvisioningStation::Start(const NetworkPlan &plan, const QStringList &ports, bool once)
{
    d->startError.clear();
    d->planErrors.clear();
    if (d->running) {
        d->startError = QStringLiteral("the station is already running");
        return false;
    }
    d->planErrors = PlanCheck::Check(plan);
    if (!d->planErrors.isEmpty()) {
        d->startError = QStringLiteral("the plan has problems");
        return false;
    }
    if (!d->ledger)
        d->ledger = &Ledger::Default();
    d->plan = plan;
    d->digest = plan.Digest();
    d->once = once;
    d->failures = 0;
    d->states.assign(static_cast<size_t>(plan.Count()), SlotStatus());
    if (!d->ReadPlanState())
        return false;
    d->ReadSlots();
    d->running = true;
    d->stopping = false;
    d->requestedPorts = ports;
    emit progress(Done(), Total());
    const QStringList watched = ports.isEmpty() ? QStringList(RadioSearch::PresentPorts()) : ports;
    d->starting = true;
    for (const QString &port : watched)
        d->Watch(port);
    d->starting = false;
    if (ports.isEmpty() && !once)
        d->hotPlug.start();
    emit portsChanged(WatchedPorts());
    // Nothing to search at all still ends a run that only looks once.
    QTimer::singleShot(0, this, [this]() { d->CheckFinished(); });
    return true;
}

void ProvisioningStation::Stop()
{
    if (!d->running || d->stopping)
        return;
    d->stopping = true;
    d->hotPlug.stop();
    for (auto &entry : d->jobs) {
        PortJob *job = entry.second;
        if (job->rescan)
            job->rescan->stop();
        // Searches end now; a write finishes first.
        if (job->phase == PortJob::phSearching && job->search) {
            job->phase = PortJob::phIdle;
            job->search->blockSignals(true);
            job->search->Cancel();
            job->search->blockSignals(false);
        }
    }
    QTimer::singleShot(0, this, [this]() { d->CheckFinished(); });
}

bool ProvisioningStation::Running() const
{
    return d->running;
}

bool ProvisioningStation::Stopping() const
{
    return d->stopping;
}

QString ProvisioningStation::StartError() const
{
    return d->startError;
}

QStringList ProvisioningStation::PlanErrors() const
{
    return d->planErrors;
}

const NetworkPlan &ProvisioningStation::Plan() const
{
    return d->plan;
}

const std::vector<ProvisioningStation::SlotStatus> &ProvisioningStation::Slots() const
{
    return d->states;
}

ProvisioningStation::SlotState ProvisioningStation::State(int index) const
{
    if (index < 0 || index >= static_cast<int>(d->states.size()))
        return ssWaiting;
    return d->states[static_cast<size_t>(index)].state;
}

QString ProvisioningStation::StateText(SlotState state)
{
    switch (state) {
    case ssWriting:
        return QStringLiteral("writing");
    case ssVerified:
        return QStringLiteral("verified");
    case ssFailed:
        return QStringLiteral("failed");
    default:
        return QStringLiteral("waiting");
    }
}

int ProvisioningStation::Done() const
{
    int n = 0;
    for (const SlotStatus &s : d->states)
        n += s.state == ssVerified ? 1 : 0;
    return n;
}

int ProvisioningStation::Total() const
{
    return static_cast<int>(d->states.size());
}

int ProvisioningStation::Failures() const
{
    return d->failures;
}

unsigned ProvisioningStation::SystemId() const
{
    return d->systemId;
}

QStringList ProvisioningStation::WatchedPorts() const
{
    QStringList ports;
    for (const auto &entry : d->jobs)
        ports << entry.first;
    return ports;
}

QString ProvisioningStation::ProgressText() const
{
    return QStringLiteral("%1 of %2 done").arg(Done()).arg(Total());
}

void ProvisioningStation::StepTimeout(int ms)
{
    d->stepTimeout = ms;
}

void ProvisioningStation::SearchTimeout(int ms)
{
    d->searchTimeout = ms;
}

// ---------------------------------------------------------------- the ledger's state

bool ProvisioningStation::Private::ReadPlanState()
{
    // The first station to use a network fixes its settings: the digest and, for a
    // random system ID, the number drawn. Every later one reads them back.
    const unsigned candidate =
        plan.RandomSystemId() ? QRandomGenerator::global()->bounded(256u) : plan.SystemId().toUInt();
    const QString mine = digest + QLatin1Char(' ') + QString::number(candidate);
    const QString holder = ledger->Claim(Scope(), planClaim, mine);
    if (holder.isEmpty()) {
        startError = QStringLiteral("the ledger cannot be used, so no radio can be provisioned safely: %1")
                         .arg(ledger->Problem());
        return false;
    }
    const QStringList parts = holder.split(QLatin1Char(' '));
    if (parts.size() != 2 || parts[0] != digest) {
        startError = QStringLiteral("the network %1 was provisioned from a plan with other network settings; "
                                    "to provision a new network, give it another name in %2 (network:), or undo "
                                    "the change to continue the first one")
                         .arg(plan.Network(), plan.File());
        return false;
    }
    systemId = parts[1].toUInt();
    Ledger::Filter filter;
    filter.operation = QString::fromLatin1(Ledger::opPlan);
    bool recorded = false;
    for (const LedgerEvent &e : ledger->Find(filter))
        recorded = recorded || e.details.value(QStringLiteral("network")).toString() == plan.Network();
    if (!recorded) {
        LedgerEvent e;
        e.operation = QString::fromLatin1(Ledger::opPlan);
        e.outcome = QStringLiteral("started");
        e.details = {
            {QStringLiteral("network"), plan.Network()}, {QStringLiteral("type"), plan.Type()},
            {QStringLiteral("digest"), digest},          {QStringLiteral("system_id"), systemId},
            {QStringLiteral("channel"), plan.Channel()}, {QStringLiteral("equipment_baud"), plan.EquipmentBaud()},
            {QStringLiteral("parity"), plan.Parity()}};
        ledger->Record(e);
    }
    return true;
}

void ProvisioningStation::Private::ReadSlots()
{
    // What every station did with this network: the latest event of each slot's radio.
    const QMap<QString, QString> claims = ledger->Claims(Scope());
    Ledger::Filter filter;
    filter.operation = QString::fromLatin1(Ledger::opProvision);
    latest.clear();
    for (const LedgerEvent &e : ledger->Find(filter)) {
        if (e.details.value(QStringLiteral("network")).toString() != plan.Network() ||
            e.details.value(QStringLiteral("digest")).toString() != digest)
            continue;
        latest[e.details.value(QStringLiteral("slot")).toString() + QLatin1Char('|') + e.mac] = e;
    }
    std::set<int> own;
    for (const auto &entry : jobs) {
        if (entry.second->slot >= 0)
            own.insert(entry.second->slot);
    }
    for (const NetworkPlan::Slot &slot : plan.Slots()) {
        SlotStatus &status = states[static_cast<size_t>(slot.index)];
        // This station's own writes are known better than the ledger knows them.
        if (own.count(slot.index))
            continue;
        const SlotStatus before = status;
        const auto claim = claims.find(slot.label);
        if (claim == claims.end()) {
            if (status.state != ssFailed)
                status = SlotStatus();
        } else {
            const auto event = latest.find(slot.label + QLatin1Char('|') + claim.value());
            status.mac = claim.value();
            if (event != latest.end()) {
                status.port = event->second.port;
                status.model = event->second.model;
                status.identity = event->second.identity;
                status.station = event->second.station;
                status.state = event->second.outcome == verifiedText         ? ssVerified
                               : event->second.outcome == Ledger::inProgress ? ssWriting
                                                                             : ssFailed;
                status.reason = status.state == ssFailed ? event->second.outcome : QString();
            } else {
                // Claimed and not yet recorded: another station is about to write it.
                status.state = ssWriting;
            }
        }
        if (before.state != status.state || before.mac != status.mac)
            emit q->slotChanged(slot.index);
    }
}

// ---------------------------------------------------------------- ports

void ProvisioningStation::Private::Watch(const QString &port)
{
    if (jobs.count(port))
        return;
    auto *job = new PortJob;
    job->port = port;
    if (programManager)
        programManager->ClosePort(port);
    job->manager = new SearchManager(q, false);
    job->search = new RadioSearch(job->manager, &found, q);
    if (searchTimeout > 0)
        job->search->Timeout(searchTimeout);
    QObject::connect(job->search, &RadioSearch::PortEnded, q, [this, job](RadioSearch::PortResult result) {
        if (result.port == job->port && job->phase == PortJob::phSearching)
            SearchEnded(*job, result);
    });
    job->rescan = new QTimer(q);
    job->rescan->setSingleShot(true);
    QObject::connect(job->rescan, &QTimer::timeout, q, [this, job]() {
        if (running && !stopping && (job->phase == PortJob::phIdle || job->phase == PortJob::phDone))
            Search(*job);
    });
    jobs[port] = job;
    Search(*job);
}

void ProvisioningStation::Private::Forget(const QString &port)
{
    const auto it = jobs.find(port);
    if (it == jobs.end())
        return;
    PortJob *job = it->second;
    // A write in progress ends by itself (the port is gone); the job stays until then.
    if (job->phase == PortJob::phWriting)
        return;
    jobs.erase(it);
    job->rescan->stop();
    Unclaim(*job);
    Delete(job);
}

void ProvisioningStation::Private::PollPorts()
{
    if (!running || stopping)
        return;
    const QList<QString> present = RadioSearch::PresentPorts();
    bool changed = false;
    for (const QString &port : present) {
        if (!jobs.count(port)) {
            Watch(port);
            changed = true;
        }
    }
    QStringList gone;
    for (const auto &entry : jobs) {
        if (!present.contains(entry.first) && entry.second->phase != PortJob::phWriting)
            gone << entry.first;
    }
    for (const QString &port : gone) {
        Forget(port);
        changed = true;
    }
    if (changed)
        emit q->portsChanged(q->WatchedPorts());
}

void ProvisioningStation::Private::Search(PortJob &job)
{
    job.phase = PortJob::phSearching;
    job.device = DevicesFound::DevicePtr();
    job.searchedOnce = true;
    job.search->Start({job.port});
}

void ProvisioningStation::Private::SearchEnded(PortJob &job, const RadioSearch::PortResult &result)
{
    auto *device = dynamic_cast<MirelDevice *>(result.device.get());
    if (result.outcome != RadioSearch::PortOutcome::Found || !device) {
        // No radio (yet): a watching station looks again later.
        if (!job.mac.isEmpty())
            job.mac.clear();
        Settle(job);
        return;
    }
    job.device = result.device;
    const QString mac = Mac(*device);
    if (job.phase == PortJob::phSearching && mac == job.mac && !once) {
        // The radio dealt with before is still there.
        job.manager->ClosePort(job.port);
        job.phase = PortJob::phDone;
        Settle(job);
        return;
    }
    job.mac = mac;
    job.phase = PortJob::phDeciding;
    Decide(job);
}

void ProvisioningStation::Private::Settle(PortJob &job)
{
    if (job.phase != PortJob::phDone)
        job.phase = PortJob::phIdle;
    if (running && !stopping && !once)
        job.rescan->start(rescanPauseMs);
    // A radio waiting for its link (a point-to-point server) may go on now; the run does
    // not end before it has looked again.
    for (auto &entry : jobs) {
        PortJob *other = entry.second;
        if (other == &job || other->phase != PortJob::phDeciding || !running || stopping)
            continue;
        ++pendingDecides;
        const QString port = other->port;
        QTimer::singleShot(0, q, [this, port]() {
            --pendingDecides;
            const auto it = jobs.find(port);
            if (it != jobs.end() && it->second->phase == PortJob::phDeciding)
                Decide(*it->second);
            else
                CheckFinished();
        });
    }
    CheckFinished();
}

// ---------------------------------------------------------------- slots

int ProvisioningStation::Private::PreviousSlot(const QString &mac, const QMap<QString, QString> &claims) const
{
    for (const NetworkPlan::Slot &slot : plan.Slots()) {
        if (claims.value(slot.label) == mac)
            return slot.index;
    }
    return -1;
}

int ProvisioningStation::Private::TakeSlot(PortJob &job, MirelDevice &device, QString &refusal)
{
    const QString mac = job.mac;
    // One read of the claims: a radio that holds a slot of this network keeps it.
    const QMap<QString, QString> claims = ledger->Claims(Scope());
    const int previous = PreviousSlot(mac, claims);
    if (previous >= 0)
        return previous;
    std::vector<int> open;
    std::map<int, QString> abandoned; // slot -> the holder whose write never ended
    for (const NetworkPlan::Slot &slot : plan.Slots()) {
        const auto claim = claims.find(slot.label);
        if (claim == claims.end()) {
            open.push_back(slot.index);
            continue;
        }
        // A write begun long ago and never completed: its station is gone.
        const auto event = latest.find(slot.label + QLatin1Char('|') + claim.value());
        if (event != latest.end() && event->second.outcome == Ledger::inProgress &&
            event->second.time.secsTo(QDateTime::currentDateTimeUtc()) > abandonedAfterSeconds) {
            open.push_back(slot.index);
            abandoned[slot.index] = claim.value();
        }
    }
    // Its pinned slot first, then the first open one its model can take.
    std::vector<int> order;
    for (int index : open) {
        if (plan.Slots()[static_cast<size_t>(index)].mac == mac)
            order.push_back(index);
    }
    for (int index : open) {
        if (plan.Slots()[static_cast<size_t>(index)].mac.isEmpty())
            order.push_back(index);
    }
    for (int index : order) {
        const NetworkPlan::Slot &slot = plan.Slots()[static_cast<size_t>(index)];
        QString why;
        if (!PlanCheck::CanTake(plan, slot, device, why))
            continue;
        if (abandoned.count(index))
            ledger->Release(Scope(), slot.label, abandoned[index]);
        const QString holder = ledger->Claim(Scope(), slot.label, mac);
        if (holder == mac)
            return index;
        if (holder.isEmpty()) {
            refusal = QStringLiteral("the ledger cannot record the slot: %1").arg(ledger->Problem());
            return -1;
        }
        // Another station took it a moment ago: the next one.
    }
    refusal = PlanCheck::NoSlotReason(plan, open, device);
    return -1;
}

void ProvisioningStation::Private::Decide(PortJob &job)
{
    auto *device = dynamic_cast<MirelDevice *>(job.device.get());
    if (!device || !running || stopping) {
        job.phase = PortJob::phIdle;
        Settle(job);
        return;
    }
    ReadSlots();
    QString refusal;
    const int index = TakeSlot(job, *device, refusal);
    if (index < 0) {
        job.manager->ClosePort(job.port);
        job.phase = PortJob::phDone;
        emit q->radioRefused(job.port, refusal);
        Settle(job);
        return;
    }
    job.slot = index;
    Write(job, *device);
}

void ProvisioningStation::Private::SetSlot(int index, const SlotStatus &status)
{
    if (index < 0 || index >= static_cast<int>(states.size()))
        return;
    states[static_cast<size_t>(index)] = status;
    emit q->slotChanged(index);
    emit q->progress(q->Done(), q->Total());
}

// ---------------------------------------------------------------- writing

void ProvisioningStation::Private::Write(PortJob &job, MirelDevice &device)
{
    const NetworkPlan::Slot &slot = plan.Slots()[static_cast<size_t>(job.slot)];
    // A point-to-point server addresses its client: known once the client's slot is taken.
    QString linkedMac;
    const int linked = plan.LinkedSlot(job.slot);
    if (linked >= 0) {
        const NetworkPlan::Slot &other = plan.Slots()[static_cast<size_t>(linked)];
        linkedMac = !other.mac.isEmpty() ? other.mac : ledger->Claims(Scope()).value(other.label);
        if (linkedMac.isEmpty()) {
            // Decided again whenever another port settles.
            job.phase = PortJob::phDeciding;
            CheckFinished();
            return;
        }
    }
    SettingsPlan settings;
    const std::vector<SettingsFile::Entry> entries = plan.SettingsFor(job.slot, systemId, linkedMac);
    SlotStatus status;
    status.mac = job.mac;
    status.port = job.port;
    status.model = RadioSettings::ModelName(device);
    status.identity = QString::fromStdString(device.Identity()).trimmed();
    status.station = Ledger::StationName();

    LedgerEvent &e = job.event;
    e = LedgerEvent();
    e.operation = QString::fromLatin1(Ledger::opProvision);
    e.port = job.port;
    Ledger::Describe(e, device, false);
    QVariantMap written;
    for (const SettingsFile::Entry &entry : entries) {
        if (!RadioSettings::IsSecret(entry.name))
            written.insert(entry.name, RadioSettings::Normalized(entry.name, entry.value));
    }
    e.details = {{QStringLiteral("network"), plan.Network()}, {QStringLiteral("digest"), digest},
                 {QStringLiteral("slot"), slot.label},        {QStringLiteral("role"), slot.role},
                 {QStringLiteral("label"), slot.label},       {QStringLiteral("written"), written}};

    if (!settings.Make(device, entries, plan.File())) {
        e.outcome = settings.Errors().join(QStringLiteral("; "));
        ledger->Record(e);
        ledger->Release(Scope(), slot.label, job.mac);
        ++failures;
        status.state = ssFailed;
        status.reason = e.outcome;
        SetSlot(job.slot, status);
        job.manager->ClosePort(job.port);
        job.phase = PortJob::phDone;
        job.slot = -1;
        Settle(job);
        return;
    }
    e.outcome = QString::fromLatin1(Ledger::inProgress);
    if (settings.NothingToWrite()) {
        // Already holds its slot's settings (provisioned before): read back, not written.
        e.details.insert(QStringLiteral("reverified"), true);
        Ledger::Describe(e, device, true);
        e.outcome = verifiedText;
        ledger->Record(e);
        status.state = ssVerified;
        status.reverified = true;
        SetSlot(job.slot, status);
        job.manager->ClosePort(job.port);
        job.phase = PortJob::phDone;
        job.slot = -1;
        Settle(job);
        return;
    }
    ledger->Record(e);
    status.state = ssWriting;
    SetSlot(job.slot, status);
    job.phase = PortJob::phWriting;

    delete job.writer;
    job.writer = new ConfigurationWriter(job.manager, q);
    ConfigurationWriter *writer = job.writer;
    // The write's own events go where the station's go (its thread's connection).
    writer->RecordInto(ledger);
    if (stepTimeout > 0) {
        writer->StepTimeout(stepTimeout);
        writer->RefindTimeout(stepTimeout);
    }
    PortJob *jp = &job;
    QObject::connect(writer, &ConfigurationWriter::SnapshotSaved, q, [jp](QString path) { jp->event.snapshot = path; });
    QObject::connect(writer, &ConfigurationWriter::RadioWritten, q, [this, jp]() { Written(*jp); });
    QObject::connect(writer, &ConfigurationWriter::Failed, q, [this, jp](QString reason) { WriteFailed(*jp, reason); });
    QObject::connect(
        writer, &ConfigurationWriter::MacMismatch, q,
        [this, jp](std::vector<char> expected, std::vector<char> foundMac) {
            WriteFailed(
                *jp, QStringLiteral("another radio (%1) answered on %2 instead of %3%4")
                         .arg(RadioSettings::Address(foundMac), jp->port, RadioSettings::Address(expected),
                              jp->writer && jp->writer->Accepted()
                                  ? QStringLiteral("; the previous settings are in %1").arg(jp->writer->SnapshotPath())
                                  : QStringLiteral("; nothing written")));
        });
    if (!writer->Start(&device, settings.Image(), true))
        WriteFailed(job, writer->StartError());
}

void ProvisioningStation::Private::ReleaseWriter(PortJob &job)
{
    if (!job.writer)
        return;
    job.writer->disconnect(q);
    // Deleted later: this may run inside one of its signals.
    delete job.retired;
    job.retired = job.writer;
    job.writer = nullptr;
}

void ProvisioningStation::Private::Written(PortJob &job)
{
    auto *device = dynamic_cast<MirelDevice *>(job.device.get());
    ReleaseWriter(job);
    if (device)
        Ledger::Describe(job.event, *device, true);
    job.event.outcome = verifiedText;
    ledger->Complete(job.event);
    SlotStatus status = states[static_cast<size_t>(job.slot)];
    status.state = ssVerified;
    status.reason.clear();
    job.manager->ClosePort(job.port);
    const int index = job.slot;
    job.slot = -1;
    job.phase = PortJob::phDone;
    SetSlot(index, status);
    Settle(job);
}

void ProvisioningStation::Private::WriteFailed(PortJob &job, const QString &reason)
{
    if (job.slot < 0)
        return;
    ConfigurationWriter *writer = job.writer;
    QString text = reason;
    if (writer && !writer->SnapshotPath().isEmpty() && !text.contains(writer->SnapshotPath()))
        text += QStringLiteral(" (the settings before the write are in %1)").arg(writer->SnapshotPath());
    if (writer && writer->Busy())
        writer->Cancel();
    ReleaseWriter(job);
    if (auto *device = dynamic_cast<MirelDevice *>(job.device.get()))
        Ledger::Describe(job.event, *device, true);
    job.event.outcome = text;
    ledger->Complete(job.event);
    // The slot is open again for the next radio.
    const NetworkPlan::Slot &slot = plan.Slots()[static_cast<size_t>(job.slot)];
    ledger->Release(Scope(), slot.label, job.mac);
    ++failures;
    SlotStatus status = states[static_cast<size_t>(job.slot)];
    status.state = ssFailed;
    status.reason = text;
    const int index = job.slot;
    job.slot = -1;
    job.manager->ClosePort(job.port);
    // The same radio on this port is not tried again until it is pulled and plugged back:
    // a radio that cannot take the write would otherwise be written over and over.
    job.phase = PortJob::phDone;
    SetSlot(index, status);
    Settle(job);
}

void ProvisioningStation::Private::CheckFinished()
{
    if (!running || starting)
        return;
    bool busy = false;
    bool waitingForLink = false;
    for (const auto &entry : jobs) {
        const PortJob *job = entry.second;
        if (job->phase == PortJob::phWriting || (job->phase == PortJob::phSearching && !stopping))
            busy = true;
        if (job->phase == PortJob::phDeciding)
            waitingForLink = true;
    }
    if (busy || pendingDecides > 0)
        return;
    if (!stopping && !once)
        return;
    if (waitingForLink) {
        // Nothing else will come: the waiting radios give their slots back and are told why.
        for (auto &entry : jobs) {
            PortJob *job = entry.second;
            if (job->phase != PortJob::phDeciding)
                continue;
            Unclaim(*job);
            job->phase = PortJob::phDone;
            job->manager->ClosePort(job->port);
            if (!stopping)
                emit q->radioRefused(job->port, QStringLiteral("the radio on the other end of the link has no "
                                                               "slot yet; connect it too"));
        }
    }
    running = false;
    stopping = false;
    hotPlug.stop();
    for (auto &entry : jobs)
        entry.second->rescan->stop();
    emit q->finished();
}

void ProvisioningStation::Private::Unclaim(PortJob &job)
{
    if (job.slot < 0 || job.phase != PortJob::phDeciding)
        return;
    ledger->Release(Scope(), plan.Slots()[static_cast<size_t>(job.slot)].label, job.mac);
    job.slot = -1;
}

void ProvisioningStation::Private::Delete(PortJob *job)
{
    delete job->writer;
    delete job->retired;
    delete job->search;
    delete job->rescan;
    delete job->manager;
    delete job;
}
