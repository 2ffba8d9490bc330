// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/RadioSearch.h>

#include "CommandSet.h"
#include "Device.h"
#include "DeviceFactory.h"
#include <tunewright/engine/EngineLog.h>
#include <tunewright/engine/PortProblem.h>
#include "Preferences.h"
#include "QueryDevice.h"
#include <tunewright/engine/SearchManager.h>

// Runs one search for radios over a list of serial ports and keeps one result per port. Start
// sorts out ports that cannot be searched, then hands the rest to the manager, whose signals come
// back to the On... slots. A slot looks up its port with Pending, and a final report goes through
// Record, which announces it and checks whether the search is over. Every search ends in Finish,
// reached from the last report, from Cancel, from the watchdog, or directly from Start when there
// is nothing to search.
RadioSearch::RadioSearch(SearchManager *manager, DevicesFound *found, QObject *parent)
    : QObject(parent), m_manager(manager), m_found(found)
{
    // Registration lets these types travel through queued signal connections.
    qRegisterMetaType<RadioSearch::PortResult>();
    qRegisterMetaType<QList<RadioSearch::PortResult>>();
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &RadioSearch::OnWatchdog);
}

RadioSearch::~RadioSearch()
{
    // Nobody listens any more; the ports still being searched must stop all the same.
    blockSignals(true);
    Cancel();
}

// Keeps the system's order and drops ignored ports and repeated names.
QList<QString> RadioSearch::PresentPorts()
{
    const QStringList ignored = Preferences::Instance().IgnoredPorts();
    QList<QString> ports;
    for (const QString &port : SerialSettings::AvailableSerialPorts()) {
        if (!ignored.contains(port) && !ports.contains(port))
            ports.append(port);
    }
    return ports;
}

int RadioSearch::DefaultTimeout(int portCount)
{
    // A port without a radio is tried at eight rates without and with parity, then
    // again with resets: 32 attempts, each bounded by the reply timeout.
    const int perAttempt = Preferences::Instance().CommTimeout() + 600;
    // The factor 34 leaves room for two attempts beyond the 32, and the ports are counted as if
    // searched one after another. With a reply timeout of 400 ms an attempt counts 1000 ms, so one
    // port gets 44000 ms and two get 78000 ms. Zero ports count as one.
    return qMax(1, portCount) * 34 * perAttempt + 10000;
}

void RadioSearch::Start()
{
    Start(PresentPorts());
}

void RadioSearch::Start(const QList<QString> &ports)
{
    // Cancel emits Ended for the old search before returning, while its results are still in
    // place.
    if (m_running)
        Cancel();
    // A new number makes an end still queued by an earlier search recognisable as stale.
    ++m_generation;
    m_results.clear();
    QList<QString> toSearch;
    for (const QString &port : ports) {
        // Result returns a default entry for an unknown port, so a matching name means the port is
        // already listed. Empty names must be dropped first, since they could match that default.
        if (port.isEmpty() || Result(port).port == port)
            continue;
        PortResult result;
        result.port = port;
        const QString refusal = PortProblem::Refusal(port);
        if (!refusal.isEmpty()) {
            result.outcome = PortOutcome::Refused;
            result.text = refusal;
        } else if (!PortProblem::Exists(port)) {
            result.outcome = PortOutcome::Missing;
            result.text = QStringLiteral("No such port");
        } else {
            // The outcome is left at its default, which the code below reads as Pending.
            toSearch.append(port);
        }
        // A radio found here before is not taken for granted.
        if (m_found)
            m_found->Remove(port);
        m_results.append(result);
    }
    m_running = true;
    emit Started(Ports());
    // Walks a copy, because a receiver of PortEnded may call back into this object and change
    // m_results.
    for (const PortResult &result : QList<PortResult>(m_results)) {
        if (result.outcome != PortOutcome::Pending)
            emit PortEnded(result);
    }
    if (toSearch.isEmpty() || !m_manager) {
        // Nothing was opened, so no query is in the middle of a report: the end goes
        // out at once, as a page that enters with nothing to search expects.
        StopPending(PortOutcome::Cancelled, QStringLiteral("Search cancelled"));
        Finish();
        return;
    }
    ConnectManager();
    m_manager->CancelSearch();
    // A port left open by an earlier search is opened afresh for the walk over the rates.
    for (const QString &port : toSearch)
        m_manager->ClosePort(port);
    // A positive m_timeoutMs replaces the computed limit. Only ports really handed to the manager
    // count towards the default.
    m_watchdog.start(m_timeoutMs > 0 ? m_timeoutMs : DefaultTimeout(toSearch.size()));
    m_manager->SearchList(toSearch);
}

// Ports that already ended keep their outcome. Does nothing when no search runs, so repeated calls
// emit no second Ended.
void RadioSearch::Cancel()
{
    if (!m_running)
        return;
    StopPending(PortOutcome::Cancelled, QStringLiteral("Search cancelled"));
    Finish();
}

QList<QString> RadioSearch::Ports() const
{
    QList<QString> ports;
    for (const PortResult &result : m_results)
        ports.append(result.port);
    return ports;
}

RadioSearch::PortResult RadioSearch::Result(const QString &port) const
{
    for (const PortResult &result : m_results) {
        if (result.port == port)
            return result;
    }
    // An unknown port yields a default result rather than an error; callers can tell by comparing
    // the port name.
    return PortResult();
}

int RadioSearch::EndedCount() const
{
    return m_results.size() - Count(PortOutcome::Pending);
}

int RadioSearch::Count(PortOutcome outcome) const
{
    int n = 0;
    for (const PortResult &result : m_results)
        n += result.outcome == outcome ? 1 : 0;
    return n;
}

// Gives the entry only while its port still waits for an outcome. Null for an unknown port, an
// ended one or an idle search makes the slots drop late and repeated reports, so the first outcome
// stands. The pointer leads into m_results and must not be kept once that list changes.
RadioSearch::PortResult *RadioSearch::Pending(const QString &port)
{
    if (!m_running)
        return nullptr;
    for (PortResult &result : m_results) {
        if (result.port == port)
            return result.outcome == PortOutcome::Pending ? &result : nullptr;
    }
    return nullptr;
}

// Stores the outcome before emitting, so a receiver that asks for Result or EndedCount sees the
// new state. The entry is not touched after the signal.
void RadioSearch::Record(PortResult &result, PortOutcome outcome, const QString &text,
                         QSerialPort::SerialPortError error)
{
    result.outcome = outcome;
    result.text = text;
    result.error = error;
    emit PortEnded(result);
    EndIfDone();
}

void RadioSearch::EndIfDone()
{
    if (!m_running || Count(PortOutcome::Pending) > 0)
        return;
    // Reports arrive inside the query's own signal; the end goes out from the event
    // loop, so a receiver may start the next search at once.
    const unsigned generation = m_generation;
    QTimer::singleShot(0, this, [this, generation]() {
        // Everything is checked again because a receiver may have cancelled or restarted in the
        // meantime: a cancel clears m_running, and a restart changes the generation. Without the
        // generation check, an old end could close a newer search.
        if (m_running && generation == m_generation && Count(PortOutcome::Pending) == 0)
            Finish();
    });
}

// The state is cleared before Ended goes out, so a receiver that calls Start at once finds no
// running search to cancel.
void RadioSearch::Finish()
{
    DisconnectManager();
    m_watchdog.stop();
    m_running = false;
    emit Ended(m_results);
}

// Gives every port still pending the same outcome and leaves the others alone. It does not end the
// search itself; callers follow it with Finish.
void RadioSearch::StopPending(PortOutcome outcome, const QString &text)
{
    // The manager is told to stop before the ports are closed one by one.
    if (m_manager)
        m_manager->CancelSearch();
    for (PortResult &result : m_results) {
        if (result.outcome != PortOutcome::Pending)
            continue;
        if (m_manager)
            m_manager->ClosePort(result.port);
        result.outcome = outcome;
        result.text = text;
        emit PortEnded(result);
    }
}

void RadioSearch::ConnectManager()
{
    // Dropping earlier connections first keeps a repeated call from delivering each report twice.
    DisconnectManager();
    using Label = std::ostringstream &;
    // The handles are kept so that DisconnectManager can remove exactly these connections and no
    // others on the manager.
    m_connections
        << connect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this, &RadioSearch::OnFound)
        << connect(m_manager,
                   QOverload<std::string, Label, Label, std::chrono::milliseconds>::of(&SearchManager::DeviceNotFound),
                   this, &RadioSearch::OnNotFound)
        << connect(m_manager,
                   QOverload<std::string, Label, Label, std::chrono::milliseconds>::of(&SearchManager::DeviceReset),
                   this, &RadioSearch::OnReset)
        << connect(m_manager, QOverload<SerialSettings>::of(&SearchManager::DeviceError), this, &RadioSearch::OnError)
        << connect(m_manager, QOverload<QueryDevice *, SerialSettings &>::of(&SearchManager::DeviceLost), this,
                   &RadioSearch::OnLost)
        << connect(m_manager, &SearchManager::DeviceOpened, this, &RadioSearch::OnOpened);
}

void RadioSearch::DisconnectManager()
{
    for (const QMetaObject::Connection &connection : m_connections)
        disconnect(connection);
    m_connections.clear();
}

// The device delivered by the query serves only as a source: its family selects the type that the
// factory builds from it. If the factory yields nothing, the port ends as Unsupported, with the
// family name in the text.
void RadioSearch::OnFound(QueryDevice *dev)
{
    if (!dev)
        return;
    PortResult *result = Pending(QString::fromStdString(dev->PortName()));
    if (!result)
        return;
    const SerialSettings settings = dev->FoundSettings();
    Device *placeholder = dev->DevicePtr();
    Device *device = placeholder ? DeviceFactory::Get().CreateDevice(placeholder->Family(), placeholder) : nullptr;
    if (!device) {
        TW_LOG(lcSearch, logError, "Object was Found but unable to create a Device for it.");
        const QString family = placeholder ? QString::fromStdString(placeholder->Family()).trimmed() : QString();
        Record(*result, PortOutcome::Unsupported,
               QStringLiteral("A radio answered, but its model ('%1') is not supported").arg(family));
        return;
    }
    device->SerialSets(settings);
    result->found = settings;
    if (m_found) {
        // With a list, the result takes its device from the list's entry after adding; without
        // one, the result wraps the new pointer itself.
        m_found->Add(settings, device, false);
        result->device = m_found->Entry(QString::fromStdString(settings.PortName())).device;
    } else {
        result->device = DevicesFound::DevicePtr(device);
    }
    Record(*result, PortOutcome::Found, QString());
}

void RadioSearch::OnNotFound(std::string port, std::ostringstream &, std::ostringstream &tooltip,
                             std::chrono::milliseconds)
{
    PortResult *result = Pending(QString::fromStdString(port));
    if (!result)
        return;
    // The query names a reply that came back but did not match: something is there.
    // Its bytes come from the wire and stay out of the text.
    const QString heard = QString::fromStdString(tooltip.str());
    // The decision rests on the tooltip beginning with the mismatch status text. If the query put
    // other words in front, such a port would end as NotFound instead of Garbled.
    if (heard.startsWith(QString::fromStdString(GetStringResponseStatus(rsMismatch)))) {
        Record(*result, PortOutcome::Garbled,
               QStringLiteral("Something answered, but not the way a radio does — check the baud rate and "
                              "what is connected"));
        return;
    }
    Record(*result, PortOutcome::NotFound, PortProblem::NoAnswer());
}

// A reset is only progress: the port stays pending, and a later report decides its outcome.
void RadioSearch::OnReset(std::string port, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds)
{
    const QString name = QString::fromStdString(port);
    if (Pending(name))
        emit ResetTried(name);
}

void RadioSearch::OnError(SerialSettings settings)
{
    const QString port = QString::fromStdString(settings.PortName());
    PortResult *result = Pending(port);
    if (!result)
        return;
    // Existence is checked first, so an unplugged port is reported as Missing rather than as a
    // permission or general port error.
    if (!PortProblem::Exists(port)) {
        Record(*result, PortOutcome::Missing, QStringLiteral("Port disappeared during the search — was it unplugged?"),
               settings.Status());
        return;
    }
    const PortOutcome outcome =
        PortProblem::LacksPermission(port, settings.Status()) ? PortOutcome::NoPermission : PortOutcome::PortError;
    Record(*result, outcome, PortProblem::Describe(port, settings.Status()), settings.Status());
}

void RadioSearch::OnLost(QueryDevice *dev, SerialSettings &settings)
{
    QString port = dev ? QString::fromStdString(dev->PortName()) : QString();
    // The query's port name comes first; the settings supply it when there is no query or its name
    // is empty.
    if (port.isEmpty())
        port = QString::fromStdString(settings.PortName());
    if (PortResult *result = Pending(port))
        Record(*result, PortOutcome::Lost, QStringLiteral("A radio answered once, then stopped answering"));
}

// Passes on progress for ports of this search that are still pending, without changing their
// result.
void RadioSearch::OnOpened(SerialSettings settings)
{
    if (Pending(QString::fromStdString(settings.PortName())))
        emit PortOpened(settings);
}

void RadioSearch::OnWatchdog()
{
    if (!m_running)
        return;
    // Radios found before the limit remain Found; only the ports still waiting become TimedOut.
    StopPending(PortOutcome::TimedOut, QStringLiteral("The search ran out of time"));
    Finish();
}
