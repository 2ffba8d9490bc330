// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceMdl.h"

#include "KeyMask.h"
#include "PortwiseLog.h"
#include "Preferences.h"
#include "Utilities.h"

#include <QAction>
#include <QTimer>

#include <chrono>

#include <algorithm>
#include <mutex>

// Sends batches of commands to a radio through the port thread, one command at a time, and checks
// each reply. SendBatch and SendCommand put a command out; its answer returns through GotData and
// ReceivedResponse, which sends the next command on a match. A mismatch, a timeout or an error
// arriving with the data ends the batch, and BatchCompleted reports it. m_awaiting and m_quietWait
// tell which wait is running, and m_settingsLock guards the port settings. The trace macro does
// not evaluate its expression while tracing is off, so that must have no needed side effect.
#define DM_TRACE(expr)                      \
    do {                                    \
        if (m_trace.load())                 \
            TW_LOG(lcPort, logTrace, expr); \
    } while (0)

namespace {

// The steady clock never jumps when the system time is changed, so differences between two
// readings stay valid as durations.
qint64 SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The start of a reply to `command` (or of the reply expected) as hex: the reply to a write
// that ends inside the key echoes a key byte, shown as "**".
std::string Bytes(const CommandSet &command, const std::vector<char> &bytes)
{
    return KeyMask::Hex(command.CommandObj().Data(), bytes, 4);
}
} // namespace

DeviceMdl::DeviceMdl(int uid, std::string file, int line) : MemoryLogger(file, line), m_uid(uid)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_quietTimer = new QTimer(this);
    m_quietTimer->setSingleShot(true);
    // This connection lasts for the object's life, whereas the timeout of m_timer is connected
    // anew for each command in SendCommand and removed in StopWaiting.
    connect(m_quietTimer, &QTimer::timeout, this, &DeviceMdl::QuietReached);
    // Going through a signal lets a SendCommand made on another thread start the timer in this
    // object's own thread, as Qt requires.
    connect(this, &DeviceMdl::StartTimer, this, &DeviceMdl::TimerStartSlot);
    connect(&m_settings, &SerialSettings::SettingsChanged, this, &DeviceMdl::SerialSettingsChanged);

    const Preferences &preferences = Preferences::Instance();
    // A negative preference becomes 0 before the conversion; otherwise -1 would turn into a huge
    // unsigned delay.
    m_radioDelay = static_cast<unsigned>(std::max(0, preferences.CommTimeout()));
    m_timeoutFactor = preferences.CommTimeoutFactor();

    m_rescanAction = new QAction(QStringLiteral("&Rescan"), this);
    m_rescanAction->setToolTip(QStringLiteral("Switch to the Terminal Panel"));
    m_rescanAction->setStatusTip(QStringLiteral("Switch to the Terminal Panel"));

    // Queued signals between threads can carry these types only once they are registered, under
    // the names used in the signal signatures.
    qRegisterMetaType<DataElement>("DataElement");
    qRegisterMetaType<std::vector<char>>("vector<char>");
    qRegisterMetaType<SerialSettings>("SerialSettings");
    qRegisterMetaType<std::string>("string");
    qRegisterMetaType<QSerialPort::SerialPortError>("QSerialPort::SerialPortError");
    qRegisterMetaType<Batch>("std::queue<CommandSet>");
    qRegisterMetaType<BatchList>("std::queue<std::queue<CommandSet> >");

    // Data and status are connected before the thread starts, so that its first reports find a
    // receiver.
    connect(&m_portManager, &PortManager::NewData, this, &DeviceMdl::GotData);
    connect(&m_portManager, &PortManager::PortStatus, this, &DeviceMdl::PortStatusSlot);
    m_portManager.start(QThread::InheritPriority);
    m_portManager.Trace(true);
    emit TraceChanged(true);
    connect(&m_portManager, &PortManager::CtsChanged, this, &DeviceMdl::CtsChanged);
    connect(&m_portManager, &PortManager::DsrChanged, this, &DeviceMdl::DsrChanged);
    connect(m_rescanAction, &QAction::triggered, this, &DeviceMdl::RescanActionTriggered);
}

DeviceMdl::~DeviceMdl()
{
    // Cuts the connections first, so that reports from the port thread no longer reach these slots
    // during the shutdown.
    Disconnect();
    if (m_portManager.isRunning()) {
        DM_TRACE("DeviceMdl::~DeviceMdl: Waiting for PortMgr to exit."
                 << "\n"
                 << "DeviceMdl::~DeviceMdl: Aborting PortMgr.");
        m_portManager.Abort();
        // Waits without an upper limit, in slices of 500 ms that each leave a trace. The port
        // manager is a member, and a QThread must not be destroyed while it still runs.
        while (!m_portManager.wait(500))
            DM_TRACE("DeviceMdl::~DeviceMdl: Waiting for finished SIGNAL from PortManager.");
        DM_TRACE("DeviceMdl::~DeviceMdl: PortMgr has exited.");
    }
    if (m_timer) {
        StopTimer();
        m_timer->deleteLater();
    }
    DM_TRACE("DeviceMdl::~DeviceMdl: Exiting.");
}

void DeviceMdl::LogEmptyQueue() const
{
    TW_LOG(lcPort, logError, "DeviceMdl: " << PortName() << " tried to pop an empty queue.");
}

std::string DeviceMdl::PortName() const
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings.PortName();
}

void DeviceMdl::StopTimer()
{
    // A timer can only be stopped from its own thread; one whose thread has ended
    // (the engine being destroyed from its owner's thread) fires no more anyway.
    if (m_timer->thread() == QThread::currentThread()) {
        m_timer->stop();
        m_quietTimer->stop();
    }
}

void DeviceMdl::SetState(ModelState state)
{
    // Never blocks: if the lock is held elsewhere, the state keeps its old value. Callers must not
    // rely on the change having happened.
    std::unique_lock<std::mutex> lock(m_stateLock, std::try_to_lock);
    if (lock.owns_lock())
        m_state = state;
}

ModelState DeviceMdl::DeviceState() const
{
    return m_state.load();
}

// ---- batches ----

void DeviceMdl::SetBatchList(std::queue<std::queue<CommandSet>> list)
{
    // Replaces any batches still waiting. The first one goes out at once; the others stay in
    // m_batchList until ReceivedResponse has finished the batch before them.
    m_batchList = std::move(list);
    if (m_batchList.empty()) {
        LogEmptyQueue();
        return;
    }
    std::queue<CommandSet> first = std::move(m_batchList.front());
    m_batchList.pop();
    SendBatch(first);
}

void DeviceMdl::InitiateAbort(std::queue<std::queue<CommandSet>> list)
{
    m_batchList = std::queue<std::queue<CommandSet>>();
    DM_TRACE(PortName() << " DeviceMdl's Sending Batch");
    SetBatchList(std::move(list));
}

void DeviceMdl::SendBatch(std::queue<CommandSet> &batch)
{
    // A wrong reply still waiting for quiet is reported before anything new goes out.
    if (m_quietWait)
        QuietReached();
    if (batch.empty())
        return;
    // Results gathered for an earlier batch are dropped here, which is why a pending mismatch had
    // to be reported first.
    m_completed = std::queue<CommandSet>();
    // Works on a copy, so the caller's queue keeps its commands. m_pending then holds what is
    // still to be sent, without the command in flight.
    m_pending = batch;
    m_current = m_pending.front();
    m_pending.pop();
    DM_TRACE(PortName() << " DeviceMdl sending " << m_current.Name() << " to the port.");
    SendCommand(m_current);
}

bool DeviceMdl::SendCommand(CommandSet command)
{
    // SendBatch makes the same check, but a command can also be sent directly or as the next one
    // of a batch.
    if (m_quietWait)
        QuietReached();
    {
        std::unique_lock<std::mutex> lock(m_stateLock, std::try_to_lock);
        // A busy lock refuses the command at once instead of waiting, and nothing has been sent by
        // then.
        if (!lock.owns_lock())
            return false;
        // Only an idle model changes to sending; when the next command is sent from within
        // ReceivedResponse, the state stays at receiving.
        if (m_state == ModelState::msIdle)
            m_state = ModelState::msSending;
    }

    const std::vector<char> &bytes = command.CommandObj().Data();
    const std::vector<char> &expected = command.Expected().Data();
    // The first expected byte is passed as 0 to 255, with -1 for no expected reply. Without the
    // cast a byte such as 0xC1 could become -63 where char is signed, instead of 193.
    const int replyStart = expected.empty() ? -1 : static_cast<unsigned char>(expected.front());
    if (m_portManager.ClientSendingData(bytes, replyStart) == tagSendStatus::ssQueued) {
        // The reply's wire time counts too: a 131-byte half image takes over a second at 1200 baud.
        const size_t replyBytes = std::max<size_t>(command.RadioResponse().Size(), command.ReplyLength());
        // Counts command and reply together and doubles the sum as a margin. A 4-byte command with
        // a 131-byte reply gives 2 * 135 = 270 characters, which TimerStartSlot later turns into
        // milliseconds.
        const float chars = 2.0f * float(bytes.size() + replyBytes);
        m_timeout = static_cast<int>(chars);
        DM_TRACE("DeviceMdl (" << m_portManager.Settings() << ") Setting timer for Timeout to " << m_timeout
                               << " chars.");
        // Unique, because a connection left from an earlier command would otherwise run its slot
        // twice for one event.
        connect(m_timer, &QTimer::timeout, this, &DeviceMdl::Timeout, Qt::UniqueConnection);
        connect(this, &DeviceMdl::ResponseReceived, this, &DeviceMdl::ReceivedResponse, Qt::UniqueConnection);
        m_awaiting = true;
        // A command that expects no reply starts no timer and so cannot time out.
        if (command.Expected().Size() > 0)
            emit StartTimer();
        return true;
    }

    SetState(ModelState::msIdle);
    DM_TRACE("DeviceMdl: (" << PortName() << ") " << command.Name() << " Not Queued  ");
    return false;
}

int DeviceMdl::TimeoutMilliseconds(int chars, int baud, unsigned radioDelay, unsigned airDelay)
{
    // A baud rate of zero or below is replaced by 1, which avoids a division by zero but gives a
    // very long time.
    const float rate = baud > 0 ? float(baud) : 1.0f;
    // One character is taken as ten bit times, hence 10 * 1000 to get milliseconds, rounded to the
    // nearest. For 270 characters at 1200 baud this is 2250 ms, to which both delays are added.
    const int wire = static_cast<int>(float(chars) * 10000.0f / rate + 0.5f);
    return wire + static_cast<int>(radioDelay + airDelay);
}

void DeviceMdl::TimerStartSlot()
{
    // Uses the settings held by the port manager rather than m_settings, since the time must fit
    // the rate at which the port works.
    const SerialSettings applied = m_portManager.Settings();
    // The port thread reads bytes as they arrive, so the wire time and the delays are all
    // a reply needs; no allowance for a polling pause.
    const int ms = TimeoutMilliseconds(m_timeout, applied.Baud(), m_radioDelay, m_airDelay);
    // m_timeout arrives as a number of characters and leaves as milliseconds. SendCommand must
    // therefore set it afresh before each StartTimer, or the conversion would be applied twice.
    m_timeout = ms;
    DM_TRACE("DeviceMdl: (" << applied << ") Starting Timer for " << ms << " ms");
    m_timer->start(ms);
}

void DeviceMdl::StopWaiting()
{
    // Ends the wait for the current command. Callers do this before they emit BatchCompleted or
    // send the next command, because either may set up a new wait that this would tear down again.
    StopTimer();
    disconnect(m_timer, &QTimer::timeout, this, &DeviceMdl::Timeout);
    disconnect(this, &DeviceMdl::ResponseReceived, this, &DeviceMdl::ReceivedResponse);
    m_awaiting = false;
}

// ---- replies ----

void DeviceMdl::GotData(QSerialPort::SerialPortError error)
{
    const DataElement chunk = m_portManager.GetCurrentData();
    // An empty chunk matters only when it carries an error.
    if (chunk.Data().empty() && error == QSerialPort::NoError)
        return;
    // StopWaiting removes the receiver, so bytes that arrive between commands usually end in the
    // trace below and reach no command.
    if (receivers(SIGNAL(ResponseReceived(QSerialPort::SerialPortError, DataElement))) > 0) {
        emit ResponseReceived(error, chunk);
    } else {
        // The count only: a chunk of an image read may carry the encryption key.
        DM_TRACE("DeviceMdl: Emmitting a ResponseReceived but no receivers: " << chunk.Data().size() << " bytes");
    }
}

void DeviceMdl::ReceivedResponse(QSerialPort::SerialPortError error, DataElement chunk)
{
    if (m_quietWait) {
        // More noise: the quiet starts again, within a bound for a line that never stops.
        if (SteadyMs() - m_quietSince < quietWaitMaxMs)
            BeginQuietWait();
        return;
    }
    // With no command in flight there is nothing these bytes could be added to.
    if (!m_awaiting)
        return;
    SetState(ModelState::msReceiving);
    // A reply may come in several chunks, so each is added to what the command has so far. The
    // repeat must be dropped before the check for completeness, or its bytes would be counted as
    // part of this reply.
    m_current.AppendResponse(chunk);
    DropRepeatedReply();

    if (error != QSerialPort::NoError) {
        m_current.status = rsPortError;
        m_completed.push(m_current);
        StopWaiting();
        emit BatchCompleted(m_uid, m_completed);
    } else if (!m_current.RadioResponse().Filled()) {
        // Keeps waiting for the rest. The timer is not restarted by a chunk, so its time covers
        // the whole reply.
        DM_TRACE("DeviceMdl: Response not filled ");
    } else {
        const std::vector<char> &expected = m_current.Expected().Data();
        const std::vector<char> &got = m_current.RadioResponse().Data();
        DM_TRACE("DeviceMdl: "
                 << "expected - " << Bytes(m_current, expected) << " Got - " << Bytes(m_current, got));
        if (m_current.Expected() == m_current.RadioResponse()) {
            // Comes before SendCommand, which sets up the timer, the connections and m_awaiting
            // again for the next command.
            StopWaiting();
            m_current.status = rsMatched;
            // Remembers the reply for DropRepeatedReply, at most ReplyLength() bytes of it. The
            // smaller of the two sizes keeps the copy from running past the received data.
            m_lastReply.assign(got.begin(), got.begin() + std::min<size_t>(got.size(), m_current.ReplyLength()));
            m_completed.push(m_current);
            // The next command goes out only after the previous one has matched, so no two
            // commands of a batch wait for replies at once.
            if (!m_pending.empty()) {
                m_current = m_pending.front();
                m_pending.pop();
                SendCommand(m_current);
            } else {
                // Reports this batch before the next is started, because SendBatch empties
                // m_completed.
                emit BatchCompleted(m_uid, m_completed);
                if (!m_batchList.empty()) {
                    std::queue<CommandSet> next = std::move(m_batchList.front());
                    m_batchList.pop();
                    SendBatch(next);
                } else {
                    m_completed = std::queue<CommandSet>();
                }
            }
        } else {
            // The remaining commands in m_pending are not sent after a wrong reply; the next
            // SendBatch overwrites them.
            m_current.status = rsMismatch;
            m_completed.push(m_current);
            DM_TRACE("DeviceMdl: " << GetStringResponseStatus(m_current.status) << ": expected - "
                                   << Bytes(m_current, expected) << " Got - " << Bytes(m_current, got));
            // Stops only the reply timer. StopWaiting would also remove the receiver, and then
            // further noise could not restart the quiet wait.
            m_timer->stop();
            // Set once, at the mismatch, and not on each restart, so that the limit in
            // ReceivedResponse covers the whole wait.
            m_quietSince = SteadyMs();
            BeginQuietWait();
        }
    }
    SetState(ModelState::msIdle);
}

void DeviceMdl::BeginQuietWait()
{
    m_quietWait = true;
    // Some byte times at the line's rate, and room for the port thread's pauses.
    const int baud = std::max(1, m_portManager.Settings().Baud());
    // The added part is 100 bit times, about ten characters: 10 ms at 9600 baud and 83 ms at 1200.
    // The lower bound of 1 above prevents a division by zero.
    m_quietTimer->start(quietGapMs + 100000 / baud);
}

void DeviceMdl::QuietReached()
{
    // Called by the timer and also directly by whoever needs the line now; the flag makes sure
    // that a mismatch is reported once.
    if (!m_quietWait)
        return;
    // Cleared before the signal, because a receiver that starts a new batch at once would
    // otherwise come back in here through SendBatch.
    m_quietWait = false;
    StopWaiting();
    emit BatchCompleted(m_uid, m_completed);
    m_completed = std::queue<CommandSet>();
}

void DeviceMdl::DropRepeatedReply()
{
    // A radio that got the previous command twice answers it twice: for instance a
    // late answer to a session closed just before arrives as the new session's first
    // reply. The repeat belongs to no command in flight; this command's reply follows it.
    const std::vector<char> &got = m_current.RadioResponse().Data();
    const std::vector<char> &expected = m_current.Expected().Data();
    const size_t n = m_lastReply.size();
    // Acts only when the received bytes begin with the complete previous reply. If that was A B C,
    // then A B is left alone until more arrives, while A B C D loses its first three bytes and D
    // begins the new reply.
    if (n == 0 || got.size() < n || !std::equal(m_lastReply.begin(), m_lastReply.end(), got.begin()))
        return;
    // If the expected reply begins with the same bytes, a repeat cannot be told from the true
    // answer, so nothing is dropped.
    if (expected.size() >= n && std::equal(m_lastReply.begin(), m_lastReply.end(), expected.begin()))
        return;
    // Its bytes belong to the previous command, which may have echoed a key byte: only its size.
    DM_TRACE("DeviceMdl: (" << PortName() << ") dropped a repeat of the previous reply, " << n << " bytes");
    m_current.DropResponseStart(n);
    // Forgets the reply, so that at most one repeat is removed for each matched command.
    m_lastReply.clear();
}

void DeviceMdl::Timeout()
{
    // A timeout that fires after the wait has ended is ignored.
    if (!m_awaiting)
        return;
    DM_TRACE("DeviceMdl::Timeout: uid=" << PortName() << " Command - " << m_current.Name());
    StopWaiting();
    DM_TRACE("DeviceMdl::Timeout: " << PortName() << " Stopping Timer");
    // As after a mismatch, the rest of the batch stays unsent. There is no quiet wait here, so the
    // batch is reported at once.
    m_current.status = rsTimedOut;
    m_completed.push(m_current);
    emit BatchCompleted(m_uid, m_completed);
}

void DeviceMdl::PortStatusSlot(bool success, SerialSettings settings, QSerialPort::SerialPortError error)
{
    Q_UNUSED(success);
    // Stays connected throughout: a report from the port thread must not be lost.
    if (error != QSerialPort::NoError) {
        // A wrong reply still waiting for quiet is reported now, before the port's trouble.
        if (m_quietWait)
            QuietReached();
        StopWaiting();
        DM_TRACE("DeviceMdl: Got a PortStatus error (stopping timer): " << settings);
    }
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        // Takes over only the open flag, leaving the port name and line settings as they were
        // chosen here. The lock ends with this block, so a receiver of the signal below can call
        // Settings() or PortName() without a deadlock.
        m_settings.Open(settings.Open());
    }
    emit PortStatus(m_uid, settings);
    m_lastPortError = error;
}

// ---- settings ----

void DeviceMdl::ChangeSerialSettings(const SerialSettings &s)
{
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        m_settings = s;
    }
    // Called after the lock is released, and directly, unlike the baud rate changes below, which
    // reach the port manager through the SettingsChanged signal.
    m_portManager.ChangeSettings(s);
}

void DeviceMdl::ChangeBaudRate(int baud)
{
    // ImportSettings announces the change; the receiver (SerialSettingsChanged) only
    // reads its argument, so holding the lock meanwhile is safe.
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_settings.ImportSettings(SerialSettings(m_settings.PortName(), baud, m_settings.DataBits(), m_settings.Parity(),
                                             m_settings.StopBits(), m_settings.FlowControl()));
}

void DeviceMdl::ChangeBaudRateAndParity(int baud, bool parity)
{
    // Parity here means mark parity or none; whatever parity was set before is replaced. The lock
    // is held during the announcement, as in ChangeBaudRate.
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_settings.ImportSettings(SerialSettings(m_settings.PortName(), baud, m_settings.DataBits(),
                                             parity ? QSerialPort::MarkParity : QSerialPort::NoParity,
                                             m_settings.StopBits(), m_settings.FlowControl()));
}

void DeviceMdl::SerialSettingsChanged(SerialSettings settings)
{
    // Traces the argument and not PortName(), which would take m_settingsLock a second time when
    // called from ChangeBaudRate and deadlock.
    DM_TRACE("DeviceMdl::SerialSettingsChanged: " << settings);
    m_portManager.ChangeSettings(settings);
}

SerialSettings DeviceMdl::Settings() const
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings;
}

// ---- pass-through ----

void DeviceMdl::Connect()
{
    // Restores what Disconnect removed. The constructor has already made these connections, so
    // they are unique here and repeated calls do not double them. The reply timer is left out
    // because SendCommand connects it.
    connect(this, &DeviceMdl::StartTimer, this, &DeviceMdl::TimerStartSlot, Qt::UniqueConnection);
    connect(&m_settings, &SerialSettings::SettingsChanged, this, &DeviceMdl::SerialSettingsChanged,
            Qt::UniqueConnection);
    connect(&m_portManager, &PortManager::NewData, this, &DeviceMdl::GotData, Qt::UniqueConnection);
    connect(&m_portManager, &PortManager::PortStatus, this, &DeviceMdl::PortStatusSlot, Qt::UniqueConnection);
    connect(&m_portManager, &PortManager::CtsChanged, this, &DeviceMdl::CtsChanged, Qt::UniqueConnection);
    connect(&m_portManager, &PortManager::DsrChanged, this, &DeviceMdl::DsrChanged, Qt::UniqueConnection);
    connect(this, &DeviceMdl::ResponseReceived, this, &DeviceMdl::ReceivedResponse, Qt::UniqueConnection);
    connect(m_rescanAction, &QAction::triggered, this, &DeviceMdl::RescanActionTriggered, Qt::UniqueConnection);
}

void DeviceMdl::Disconnect()
{
    StopTimer();
    // Both waits are given up without a BatchCompleted. Clearing the flags also makes a late timer
    // event harmless when StopTimer could not stop the timers from this thread.
    m_awaiting = false;
    m_quietWait = false;
    disconnect(this, &DeviceMdl::StartTimer, this, &DeviceMdl::TimerStartSlot);
    disconnect(&m_settings, &SerialSettings::SettingsChanged, this, &DeviceMdl::SerialSettingsChanged);
    disconnect(&m_portManager, &PortManager::NewData, this, &DeviceMdl::GotData);
    disconnect(&m_portManager, &PortManager::PortStatus, this, &DeviceMdl::PortStatusSlot);
    disconnect(&m_portManager, &PortManager::CtsChanged, this, &DeviceMdl::CtsChanged);
    disconnect(&m_portManager, &PortManager::DsrChanged, this, &DeviceMdl::DsrChanged);
    disconnect(this, &DeviceMdl::ResponseReceived, this, &DeviceMdl::ReceivedResponse);
    disconnect(m_rescanAction, &QAction::triggered, this, &DeviceMdl::RescanActionTriggered);
    disconnect(m_timer, &QTimer::timeout, this, &DeviceMdl::Timeout);
}

void DeviceMdl::Clear()
{
    // Empties the port manager's queues only; the batches and results kept in this object stay.
    m_portManager.ClearSends();
    m_portManager.ClearResponses();
}

void DeviceMdl::Close()
{
    m_portManager.Close();
}
bool DeviceMdl::CTS() const
{
    return m_portManager.CtsState();
}
bool DeviceMdl::DSR() const
{
    return m_portManager.DsrState();
}
void DeviceMdl::ElevatePriority()
{
    m_portManager.ElevatePriority();
}
void DeviceMdl::ReducePriority()
{
    m_portManager.ReducePriority();
}
void DeviceMdl::IgnoreParityError(bool on)
{
    m_portManager.IgnoreParityError(on);
}
size_t DeviceMdl::NumberOfPendingSends() const
{
    // Counts what the port manager has queued, not the commands still waiting in m_pending or
    // m_batchList.
    return m_portManager.NumberOfPendingSends();
}
size_t DeviceMdl::NumberOfPendingResponses() const
{
    return m_portManager.NumberOfPendingResponses();
}

bool DeviceMdl::IsCtsConnected()
{
    // Counts the listeners of this object's own CTSChanged signal, which passes on the port
    // manager's CtsChanged. It says nothing about the state of the line itself.
    const int count = receivers(SIGNAL(CTSChanged(bool)));
    DM_TRACE("Number of Receivers for CtsChanged = " << count);
    return count > 0;
}

bool DeviceMdl::IsDsrConnected()
{
    const int count = receivers(SIGNAL(DSRChanged(bool)));
    DM_TRACE("Number of Receivers for DsrChanged = " << count);
    return count > 0;
}

// ---- slots ----

void DeviceMdl::CtsChanged(bool state)
{
    emit CTSChanged(state);
}
void DeviceMdl::DsrChanged(bool state)
{
    emit DSRChanged(state);
}

void DeviceMdl::Trace(bool on)
{
    // The port manager has its own switch, so both are set together.
    m_trace = on;
    m_portManager.Trace(on);
}

void DeviceMdl::OnLogSentHexToggled(bool on)
{
    m_portManager.SendLogInHex(on);
}
void DeviceMdl::OnLogReceiveHexToggled(bool on)
{
    m_portManager.ReceiveLogInHex(on);
}
void DeviceMdl::Dtr(bool on)
{
    m_portManager.DTR(on);
}
void DeviceMdl::Rts(bool on)
{
    m_portManager.RTS(on);
}

void DeviceMdl::ConnectionToggled(bool on)
{
    // Acts on the port alone; the signal connections made by Connect() are not touched.
    if (on)
        m_portManager.Open();
    else
        m_portManager.Close();
}

void DeviceMdl::RescanActionTriggered() {}
