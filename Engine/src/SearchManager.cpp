// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/SearchManager.h>

#include <tunewright/engine/EngineLog.h>
#include "MemoryLogger.h"
#include "MirelState.h"
#include "Preferences.h"
#include "QueryDevice.h"
#include "State.h"

// Runs the search for radios on serial ports, using a QueryDevice for each port, and passes on
// what the queries report. SearchAll() and SearchList() fill a queue through Begin(); SearchNext()
// takes one port from it and starts or reuses the query for that port. The queries answer by
// signals, whose handlers count results, move the queue on and emit SearchComplete once
// SearchDone() holds. Access to the queue is guarded by m_queueLock. Queries stay in m_queries
// after a search, so that later commands, state changes and closes can find them by port name or
// uid.
SearchManager::SearchManager(QObject *parent, bool listPresentPorts) : QObject(parent)
{
    // Enumerating the system's ports takes tens of milliseconds; a caller that only
    // searches the ports it names (SearchList) skips it.
    if (listPresentPorts)
        m_searchPorts = SerialSettings::AvailableSerialPorts();
    Trace(true);
}

SearchManager::~SearchManager()
{
    if (m_trace)
        TW_LOG(lcSearch, logTrace, "SearchManager: deleting TarsenDockables");
    // The manager owns the queries, which are created without a parent. Each is taken off the list
    // before it is deleted, so the list never holds a dead pointer. The memory log comes last and
    // so is written after they are gone.
    while (!m_queries.isEmpty())
        delete m_queries.takeLast();
    if (MemoryLogger::Debug())
        MemoryLogger::OutputMemoryLog();
}

// Limits SearchAll() alone; SearchList() searches the ports it is given without looking at this
// list.
void SearchManager::SetSearchPorts(QList<QString> ports)
{
    m_searchPorts = ports;
}

void SearchManager::SearchAll()
{
    QList<QString> ports;
    // The ports are listed afresh, so one unplugged since construction is dropped, while a newly
    // plugged one is searched only if it is in m_searchPorts. If none is left, Begin() reports
    // completion at once.
    for (const QString &port : SerialSettings::AvailableSerialPorts()) {
        if (m_searchPorts.contains(port))
            ports.append(port);
    }
    Begin(ports);
}

void SearchManager::SearchList(QList<QString> ports)
{
    Begin(ports);
}

// Drops the waiting ports and resets the counts. Queries already at work are not closed here; that
// is done by ClosePort() or CloseAll().
void SearchManager::CancelSearch()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    m_searchQueue = std::queue<QString>();
    m_total = 0;
    m_foundCount = 0;
    m_errorCount = 0;
}

void SearchManager::Begin(const QList<QString> &ports)
{
    QString firstPort;
    bool begun = false;
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        for (const QString &port : ports) {
            if (firstPort.isEmpty())
                firstPort = port;
            m_searchQueue.push(port);
        }
        if (!m_searchQueue.empty()) {
            // The total is the length of the whole queue, so ports still waiting from an earlier
            // call are counted with the new ones.
            m_total = static_cast<int32_t>(m_searchQueue.size());
            m_foundCount = 0;
            m_errorCount = 0;
            begun = true;
        }
    }
    // Signals go out after the lock is released, so a receiver may start another search.
    if (!begun) {
        emit SearchComplete();
        return;
    }
    emit SearchBegun(firstPort);
    // In sequential mode just one port is started here. The handlers for contact, no device and
    // error start the next one.
    if (Preferences::Instance().SequentialSearch()) {
        SearchNext();
        return;
    }
    // First contact on every port at once: a silent port no longer holds up the radios
    // queued behind it for its whole walk over the rates.
    size_t queued = 0;
    {
        // The length is copied under the lock and the loop runs without it, because SearchNext()
        // takes the same lock and a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> guard(m_queueLock);
        queued = m_searchQueue.size();
    }
    for (; queued > 0; --queued)
        SearchNext();
}

void SearchManager::SearchNext()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    // An empty queue is normal: when all ports are started at once, the handlers still call this
    // after the queue has been drained.
    if (m_searchQueue.empty())
        return;
    const QString port = m_searchQueue.front();
    m_searchQueue.pop();
    QueryDevice *query = FindQueryDevice(port);
    // A port searched before keeps its query, so its connections are not made a second time. As
    // with a new query, it is started first and given its port afterwards.
    if (query != nullptr) {
        query->StartQueryDevice();
        query->ChangeSettings(port.toStdString());
        return;
    }
    query = CreateQuery();
    // The query must be in the list before it gets its port, since handlers such as
    // DeviceContacted() look it up by uid and ignore one they cannot find.
    m_queries.append(query);
    query->ChangeSettings(port.toStdString());
}

// Searches one port without going through the queue. A query that already exists is closed before
// it is started again.
void SearchManager::SearchSpecific(QString port)
{
    QueryDevice *query = FindQueryDevice(port);
    if (query != nullptr) {
        query->Close();
        query->StartQueryDevice();
        query->ChangeSettings(port.toStdString());
        return;
    }
    query = CreateQuery();
    m_queries.append(query);
    // A new query counts as a search of its own with one port.
    m_total = 1;
    m_foundCount = 0;
    m_errorCount = 0;
    query->ChangeSettings(port.toStdString());
}

// The setting is also remembered, so that CreateQuery() can give it to queries made later.
void SearchManager::Trace(bool checked)
{
    m_trace = checked;
    for (QueryDevice *query : m_queries)
        query->Trace(checked);
}

// Returns a started query that has no port yet. The caller must add it to m_queries, which also
// settles who deletes it, and then call ChangeSettings().
QueryDevice *SearchManager::CreateQuery()
{
    auto *query = new QueryDevice(__FILE__, __LINE__);
    query->Trace(m_trace);
    query->StartStopwatch();
    if (m_trace)
        TW_LOG(lcSearch, logTrace,
               "SearchManager::SearchManager: Thread - " << std::hex << query->Uid() << std::dec << " ");

    // QOverload is needed because the manager has several members of the same name: the slot that
    // takes a uid and the signal it emits in turn.
    connect(query, &QueryDevice::DeviceContacted, this,
            QOverload<int, SerialSettings>::of(&SearchManager::DeviceContacted));
    connect(query, &QueryDevice::DeviceLost, this, QOverload<int, SerialSettings>::of(&SearchManager::DeviceLost));
    connect(
        query, &QueryDevice::DeviceFound, this,
        QOverload<int, std::string, std::ostringstream &, std::chrono::milliseconds>::of(&SearchManager::DeviceFound));
    connect(query,
            QOverload<int, std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                &QueryDevice::DeviceReset),
            this,
            QOverload<int, std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                &SearchManager::DeviceReset));
    connect(query, QOverload<int, std::string>::of(&QueryDevice::DeviceReset), this,
            QOverload<int, std::string>::of(&SearchManager::DeviceReset));
    connect(query, &QueryDevice::DeviceNotFound, this,
            QOverload<int, std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                &SearchManager::DeviceNotFound));
    connect(query, &QueryDevice::PortStatusSignal, this, &SearchManager::PortStatus);
    connect(query, &QueryDevice::DeviceError, this, QOverload<int, SerialSettings>::of(&SearchManager::DeviceError));
    // Started only after all connections are made, so that no early signal is lost.
    query->StartQueryDevice();
    return query;
}

// Returns null when no query has this port name; the public calls below turn that into false, a
// fallback text or no action.
QueryDevice *SearchManager::FindQueryDevice(QString port) const
{
    const std::string name = port.toStdString();
    for (QueryDevice *query : m_queries) {
        if (query->PortName() == name)
            return query;
    }
    return nullptr;
}

QueryDevice *SearchManager::FindQueryDevice(int uid) const
{
    for (QueryDevice *query : m_queries) {
        if (query->Uid() == uid)
            return query;
    }
    return nullptr;
}

QString SearchManager::PortNameOf(int uid) const
{
    const QueryDevice *query = FindQueryDevice(uid);
    return query != nullptr ? QString::fromStdString(query->PortName()) : QStringLiteral("Not Found");
}

bool SearchManager::IssueCommand(QString port, std::queue<std::queue<CommandSet>> list)
{
    QueryDevice *query = FindQueryDevice(port);
    if (query == nullptr)
        return false;
    // Connected before the command is issued, so a quick answer is not missed. The unique
    // connection keeps repeated commands on one port from delivering each batch several times.
    connect(query, &QueryDevice::ResponseReceived, this, &SearchManager::RetrieveResponse, Qt::UniqueConnection);
    const bool issued = query->IssueCommand(list);
    // A batch that was not accepted leaves no connection behind; the next call makes it again.
    if (!issued)
        disconnect(query, &QueryDevice::ResponseReceived, this, &SearchManager::RetrieveResponse);
    return issued;
}

// Passes the event on without asking whether the state handles it; true only means that the port
// has a query. Offer() is the variant that asks first.
bool SearchManager::SwitchState(QString port, MirelEvent event)
{
    QueryDevice *query = FindQueryDevice(port);
    if (query == nullptr)
        return false;
    query->SwitchState(event);
    return true;
}

bool SearchManager::Offer(QString port, MirelEvent event)
{
    QueryDevice *query = FindQueryDevice(port);
    if (query == nullptr)
        return false;
    const auto *state = dynamic_cast<const MirelState *>(query->GetState());
    // The cast also gives null when there is no state or it is not a MirelState; such a port
    // refuses the event like a state that does not handle it.
    if (state == nullptr || !state->Handles(&event)) {
        TW_LOG(lcSearch, logDevice,
               port.toStdString() << ": event " << event.GetEvent() << " not taken in state "
                                  << (query->GetState() ? query->GetState()->GetStateName() : "none"));
        return false;
    }
    query->SwitchState(event);
    return true;
}

bool SearchManager::Reachable(QString port) const
{
    const QueryDevice *query = FindQueryDevice(port);
    if (query == nullptr || query->GetState() == nullptr)
        return false;
    const std::string state = query->GetState()->GetStateName();
    // The states are recognised by name, so renaming one of them means changing this line too.
    return state == "Found" || state == "MirelConfigure";
}

void SearchManager::Activate(std::string port, MirelEvent event)
{
    QueryDevice *query = FindQueryDevice(QString::fromStdString(port));
    if (query != nullptr)
        query->Activate(event);
}

QString SearchManager::StateName(QString port) const
{
    const QueryDevice *query = FindQueryDevice(port);
    if (query == nullptr || query->GetState() == nullptr)
        return QStringLiteral("Unknown Device");
    return QString::fromLatin1(query->GetState()->GetStateName());
}

void SearchManager::ClosePort(QString port)
{
    QueryDevice *query = FindQueryDevice(port);
    if (query != nullptr)
        query->Close();
}

void SearchManager::CloseAll()
{
    // Closing leaves the queries in the list, and a later search on the same ports uses them
    // again.
    for (int i = m_queries.size() - 1; i >= 0; --i)
        m_queries.at(i)->Close();
}

void SearchManager::IgnoreParityError(std::string port, bool ignore)
{
    QueryDevice *query = FindQueryDevice(QString::fromStdString(port));
    if (query != nullptr)
        query->IgnoreParityError(ignore);
}

// The queue moves on at first contact, without waiting for the radio to be fully identified, so in
// sequential mode the next port starts while this one is still being read.
void SearchManager::DeviceContacted(int uid, SerialSettings)
{
    QueryDevice *query = FindQueryDevice(uid);
    if (query == nullptr)
        return;
    emit DeviceContacted(query);
    SearchNext();
}

void SearchManager::DeviceLost(int uid, SerialSettings settings)
{
    QueryDevice *query = FindQueryDevice(uid);
    if (query == nullptr)
        return;
    emit DeviceLost(query, settings);
}

void SearchManager::DeviceFound(int uid, std::string port, std::ostringstream &deviceIdentity,
                                std::chrono::milliseconds)
{
    QueryDevice *query = FindQueryDevice(uid);
    if (query == nullptr)
        return;
    // Counted before the signal, so a receiver already sees the new count. SearchNext() is not
    // called here because the contact has already moved the queue on.
    ++m_foundCount;
    emit DeviceFound(query);
    TW_LOG_TEXT(lcSearch, logDevice, "Device " << deviceIdentity.str() << " found on " << port);
    if (SearchDone())
        emit SearchComplete();
}

void SearchManager::DeviceNotFound(int, std::string port, std::ostringstream &deviceLbl, std::ostringstream &tooltip,
                                   std::chrono::milliseconds timeSpan)
{
    // A port without a radio counts as an error in the totals. It may never have reported a
    // contact, so this handler has to start the next port itself.
    ++m_errorCount;
    emit DeviceNotFound(port, deviceLbl, tooltip, timeSpan);
    TW_LOG_TEXT(lcSearch, logDevice, "No Device found on " << port);
    if (SearchDone())
        emit SearchComplete();
    else
        SearchNext();
}

// A reset is only passed on; it changes neither the counts nor the queue.
void SearchManager::DeviceReset(int, std::string port, std::ostringstream &deviceLbl, std::ostringstream &tooltip,
                                std::chrono::milliseconds timeSpan)
{
    TW_LOG_TEXT(lcSearch, logDevice, "Device Reset on " << port);
    emit DeviceReset(port, deviceLbl, tooltip, timeSpan);
}

void SearchManager::DeviceReset(int, std::string port)
{
    TW_LOG(lcSearch, logDevice, "Device Reset on " << port);
    emit DeviceReset(port);
}

void SearchManager::PortStatus(int uid, SerialSettings settings)
{
    // Ports are announced as opened only for a known query and a status without error; other
    // statuses are dropped here.
    if (FindQueryDevice(uid) != nullptr && settings.Status() == QSerialPort::NoError)
        emit DeviceOpened(settings);
}

void SearchManager::DeviceError(int uid, SerialSettings settings)
{
    if (m_trace)
        TW_LOG_TEXT(lcSearch, logTrace,
                    "SearchManager::DeviceError: " << PortNameOf(uid).toStdString() << ": in Error");
    // Counts like a port without a radio, so one that fails does not keep the search from moving
    // on to the next.
    ++m_errorCount;
    emit DeviceError(settings);
    if (SearchDone())
        emit SearchComplete();
    else
        SearchNext();
}

// The uid is dropped, so receivers get the batch without being told which query it came from.
void SearchManager::RetrieveResponse(int, std::queue<CommandSet> batch)
{
    emit BatchResponse(batch);
}
