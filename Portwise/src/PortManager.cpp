// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortManager.h"

#include "EventLogger.h"
#include "PortwiseLog.h"
#include "PollPause.h"
#include "PortParityFix.h"
#include "ReadinessWait.h"
#include "Utilities.h"

#include <QDeadlineTimer>
#include "PortLock.h"

#include <algorithm>
#include <chrono>

// Detailed lines: built only while this manager's trace and the port category's trace
// rule are both on, then written as `kind`.
#define PM_TRACE(kind, expr)                             \
    do {                                                 \
        if (m_trace.load() && lcPort().isDebugEnabled()) \
            TW_LOG(lcPort, kind, expr);                  \
    } while (0)

namespace {
// Empty passes after which the line counts as quiet, and the bound of its waits then (µs).
constexpr int quietAfter = 4;
constexpr int quietPause = 500000;

void RegisterTypes()
{
    qRegisterMetaType<SerialSettings>("SerialSettings");
    qRegisterMetaType<QSerialPort::SerialPortError>("QSerialPort::SerialPortError");
}
} // namespace

PortManager::PortManager(std::string portName)
    : m_settings(std::move(portName), 115200, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop,
                 QSerialPort::NoFlowControl),
      m_ready(std::make_unique<ReadinessWait>())
{
    RegisterTypes();
    m_clock.start();
    QThread::currentThread()->setPriority(QThread::HighestPriority);
}

PortManager::PortManager() : m_ready(std::make_unique<ReadinessWait>())
{
    RegisterTypes();
    m_clock.start();
    m_sendInHex = true;
    m_receiveInHex = true;
    QThread::currentThread()->setPriority(QThread::HighPriority);
}

PortManager::~PortManager()
{
    EventLogger::Instance().Flush();
    {
        PortLock lock(&m_stateLock);
        m_quit = true;
        WakeThread();
    }
    m_trace = true;
    StartHighResTimer();
    wait();
    PORTLOCK_ACQUIRED(this); // the thread's last writes happen before this point
    EndHighResTimer();
    EventLogger::Instance().Flush();
    // The port thread deletes its port when it ends; this covers a thread that never ran.
    delete m_port;
    m_port = nullptr;
}

std::ostream &operator<<(std::ostream &os, const PortManager &manager)
{
    os << "PortManager: " << (manager.m_trace.load() ? 1 : 0) << "\n"
       << "       open: " << manager.Settings() << "\n";
    return os;
}

// ---- client side ----

ChangeSettingsStatus PortManager::ChangeSettings(SerialSettings s)
{
    PM_TRACE(logTrace, "PortMgr: Client requesting to change settings to " << s);
    if (!s.Valid()) {
        TW_LOG(lcPort, logError, s.ToString() << " is not valid");
        return ChangeSettingsStatus::csInvalid;
    }
    PortLock lock(&m_stateLock);
    if (m_pending) {
        PM_TRACE(logTrace, "PortMgr: Client requesting to change settings: changedSettings not Null " << s);
        return ChangeSettingsStatus::csAlreadyPending;
    }
    m_pending = std::make_unique<SerialSettings>(s);
    PM_TRACE(logTrace, "PortMgr: Client requesting to change settings new = " << s);
    WakeThread();
    return ChangeSettingsStatus::csRequested;
}

void PortManager::Open()
{
    PortLock lock(&m_stateLock);
    if (m_portExists && !m_portOpen) {
        m_command = tagCommand::cmdOpen;
        WakeThread();
    }
}

void PortManager::Close()
{
    // Taken under the lock as well: the port thread reads the field once per pass.
    PortLock lock(&m_stateLock);
    if (m_portExists && m_portOpen) {
        m_command = tagCommand::cmdClose;
        WakeThread();
    }
}

void PortManager::Abort()
{
    PortLock lock(&m_stateLock);
    m_quit = true;
    WakeThread();
}

tagSendStatus PortManager::ClientSendingData(std::vector<char> bytes)
{
    return ClientSendingData(std::move(bytes), -1);
}

tagSendStatus PortManager::ClientSendingData(std::vector<char> bytes, int replyStart)
{
    PortLock lock(&m_stateLock);
    if (!m_portExists || !m_portOpen)
        return tagSendStatus::ssPortNotOpen;
    DataElement element(bytes, __FILE__, __LINE__);
    PM_TRACE(logTrace, "Client sending data to PortMgr: sending " << KeyMask::Hex(bytes, KeyMask().Sent(bytes))
                                                                  << " to " << m_settings.PortName());
    {
        PortLock sendLock(&m_sendLock);
        m_sendQueue.push_back(Outgoing{element, replyStart});
    }
    // A command waiting out a long low-baud pause would eat into its reply timeout.
    WakeThread();
    return tagSendStatus::ssQueued;
}

tagSendStatus PortManager::ClientSendingData(DataElement element)
{
    if (!m_portExists || !m_portOpen)
        return tagSendStatus::ssPortNotOpen;
    {
        PortLock sendLock(&m_sendLock);
        m_sendQueue.push_back(Outgoing{element, -1});
    }
    WakeThread();
    return tagSendStatus::ssQueued;
}

unsigned PortManager::Write(std::vector<char> bytes)
{
    if (isRunning()) {
        TW_LOG(lcPort, logError, "PortMgr::Write: being used as a Thread. This interface is not valid.");
        return 0xFFFFFFFFu;
    }
    PortLock sendLock(&m_sendLock);
    DataElement element(static_cast<unsigned>(bytes.size()), __FILE__, __LINE__);
    element.Append(bytes, 0, 0);
    if (m_sendQueue.size() >= 100)
        return 0;
    m_sendQueue.push_back(Outgoing{element, -1});
    return static_cast<unsigned>(m_sendQueue.size());
}

DataElement PortManager::GetCurrentData()
{
    // Bytes taken while a command that awaits a reply is still queued came before it: the
    // tail of the previous reply, read by the port thread before the client moved on.
    // Handed over, they would begin the next command's reply.
    PortLock sendLock(&m_sendLock);
    const bool commandQueued =
        std::any_of(m_sendQueue.cbegin(), m_sendQueue.cend(), [](const Outgoing &out) { return out.replyStart >= 0; });
    PortLock lock(&m_responseLock);
    if (m_responseQueue.empty())
        return DataElement(__FILE__, __LINE__);
    DataElement chunk = m_responseQueue.front();
    m_responseQueue.pop_front();
    if (commandQueued) {
        PM_TRACE(logTrace, "PortMgr: dropped " << chunk.Data().size() << " bytes received before the command went out");
        return DataElement(__FILE__, __LINE__);
    }
    return chunk;
}

size_t PortManager::NumberOfPendingSends() const
{
    PortLock lock(&m_sendLock);
    return m_sendQueue.size();
}

size_t PortManager::NumberOfPendingResponses() const
{
    PortLock lock(&m_responseLock);
    return m_responseQueue.size();
}

void PortManager::ClearSends()
{
    PortLock lock(&m_sendLock);
    PM_TRACE(logTrace, "PortMgr: Clearing " << m_sendQueue.size() << " sends from the queue ");
    m_sendQueue.clear();
}

void PortManager::ClearResponses()
{
    PortLock lock(&m_responseLock);
    PM_TRACE(logTrace, "PortMgr: Clearing " << m_responseQueue.size() << " responses from the queue ");
    m_responseQueue.clear();
}

void PortManager::DTR(bool on)
{
    PortLock lock(&m_stateLock);
    m_lineMask = on ? (m_lineMask | pinDtr) : (m_lineMask & ~pinDtr);
}

void PortManager::RTS(bool on)
{
    PortLock lock(&m_stateLock);
    m_lineMask = on ? (m_lineMask | pinRts) : (m_lineMask & ~pinRts);
}

bool PortManager::CtsState() const
{
    PortLock lock(&m_stateLock);
    return m_portExists && (m_lineMask & pinCts) != 0;
}

bool PortManager::DsrState() const
{
    PortLock lock(&m_stateLock);
    return m_portExists && (m_lineMask & pinDsr) != 0;
}

std::string PortManager::PortLabel() const
{
    PortLock lock(&m_stateLock);
    return m_settings.PortName() == SerialSettings::unsetPort ? std::string("(port not set)") : m_settings.PortName();
}

void PortManager::ElevatePriority()
{
    PM_TRACE(logTrace, "PortMgr: Elevating " << PortLabel() << " priority");
    if (isRunning())
        setPriority(QThread::HighestPriority);
}

void PortManager::ReducePriority()
{
    PM_TRACE(logTrace, "PortMgr: Reducing " << PortLabel() << " priority");
    if (isRunning())
        setPriority(QThread::HighPriority);
}

void PortManager::SendLogInHex(bool on)
{
    PortLock lock(&m_stateLock);
    m_sendInHex = on;
}

void PortManager::ReceiveLogInHex(bool on)
{
    PortLock lock(&m_stateLock);
    m_receiveInHex = on;
}

void PortManager::ResetDebugSum()
{
    PortLock lock(&m_stateLock);
    m_debugSum = 0;
}

SerialSettings PortManager::Settings() const
{
    PortLock lock(&m_stateLock);
    return m_settings;
}

void PortManager::StartHighResTimer()
{
    if (m_trace)
        m_timerStart = m_clock.nsecsElapsed() / 100;
}

void PortManager::EndHighResTimer()
{
    m_timerEnd = m_clock.nsecsElapsed() / 100;
    m_timeSpan = (m_timerEnd - m_timerStart) / 10;
    TW_LOG(lcPort, logTrace, "PortMgr: Timing timeSpan " << m_timeSpan);
}

// ---- error handling (owner's thread) ----

void PortManager::ErrorHandler(QSerialPort::SerialPortError e)
{
    // The queued report may be stale: the port thread clears the error once it acted.
    const int portError = m_portError.load();
    if (portError == QSerialPort::NoError)
        return;
    // Every idle poll reports a timeout (and a pty an unsupported line query): leave those at once.
    switch (e) {
    case QSerialPort::ResourceError:
    case QSerialPort::FramingError:
    case QSerialPort::ParityError:
    case QSerialPort::OpenError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
        break;
    default:
        return;
    }
    const std::string start = "PortManager::ErrorHandler: " + Settings().PortName();

    auto closeWith = [this](QSerialPort::SerialPortError status) {
        PortLock lock(&m_stateLock);
        m_command = tagCommand::cmdCloseOnError;
        if (m_settings.Status() == QSerialPort::NoError)
            m_settings.Status(status);
        WakeThread();
    };

    switch (e) {
    case QSerialPort::ResourceError:
        TW_LOG(lcPort, logError,
               start << " got a ResourceError - portError = " << portError << "  err " << int(e) << "\n");
        if (m_portOpen) {
            PortLock lock(&m_stateLock);
            m_command = tagCommand::cmdReopen;
            WakeThread();
        }
        break;
    case QSerialPort::FramingError:
        PM_TRACE(logTrace, start << " got a FramingError");
        closeWith(e);
        break;
    case QSerialPort::ParityError:
        if (m_ignoreParityErrors) {
            PM_TRACE(logTrace, start << " ignoring ParityError");
        } else {
            PM_TRACE(logTrace, start << " got a ParityError");
            closeWith(e);
        }
        break;
    case QSerialPort::OpenError:
        TW_LOG(lcPort, logDevice, start << " got a OpenError");
        closeWith(e);
        break;
    case QSerialPort::DeviceNotFoundError:
        TW_LOG(lcPort, logDevice, start << " got a DeviceNotFoundError");
        closeWith(e);
        break;
    case QSerialPort::PermissionError:
        PM_TRACE(logTrace, start << " got a PermissionError - portError = " << portError << "  err " << int(e)
                                 << " state = " << static_cast<int>(Command()));
        closeWith(e);
        break;
    default:
        break;
    }
}

void PortManager::ReadPortData()
{
    // The polling loop does the reading; this only serves a caller on the port thread.
    if (QThread::currentThread() == this && m_port && m_port->isOpen() && m_port->bytesAvailable() > 0)
        Read();
}

// ---- port thread ----

bool PortManager::QuitRequested() const
{
    PortLock lock(&m_stateLock);
    return m_quit;
}

PortManager::tagCommand PortManager::Command() const
{
    PortLock lock(&m_stateLock);
    return m_command;
}

void PortManager::Command(tagCommand command)
{
    PortLock lock(&m_stateLock);
    m_command = command;
}

void PortManager::FinishCommand(tagCommand done)
{
    // A request a client made while this one was carried out stays for the next pass.
    PortLock lock(&m_stateLock);
    if (m_command == done)
        m_command = tagCommand::cmdNothing;
}

void PortManager::Pause(int microseconds)
{
    // Sleeps like usleep, but a quit or a client request cuts it short; one made before
    // the sleep began (a settings change just applied leaves its open command) skips it.
    PortLock lock(&m_stateLock);
    if (m_quit || m_command != tagCommand::cmdNothing)
        return;
    if (m_pending) {
        // A change held back by queued messages waits out the pause instead of spinning.
        PortLock sendLock(&m_sendLock);
        if (m_sendQueue.empty())
            return;
    }
    lock.Wait(m_wake, QDeadlineTimer(std::chrono::microseconds(microseconds), Qt::PreciseTimer));
}

void PortManager::WakeThread()
{
    m_wake.wakeAll();
    m_ready->Wake();
}

void PortManager::WaitForData(int microseconds)
{
    // Bytes Qt already holds (more than one read's room) are read without waiting.
    if (m_port->bytesAvailable() > 0)
        return;
    if (!m_watchPort) {
        m_ready->Wait(-1, microseconds);
        m_watchPort = true;
        m_port->waitForReadyRead(0);
        return;
    }
    // Only a readable line is asked for its bytes: an idle poll would report a timeout
    // error to the owner's thread on every pass.
    if (m_ready->Wait(static_cast<int>(m_port->handle()), microseconds) == ReadinessWait::Outcome::Readable) {
        m_port->waitForReadyRead(0);
        m_watchPort = m_port->bytesAvailable() > 0;
        // Readable without bytes is a hang-up; the line query on the next pass reports
        // it as the resource error that closes and reopens the port.
        if (!m_watchPort)
            m_linesUnsupported = false;
    }
}

void PortManager::SetPortOpenMirror()
{
    m_portOpen = m_port && m_port->isOpen();
}

void PortManager::run()
{
    m_readCeiling = 512;
    SerialSettings current;
    int pause = 35000;
    Command(tagCommand::cmdNothing);

    while (!QuitRequested()) {
        if (ApplyPendingSettings()) {
            PortLock lock(&m_stateLock);
            current = m_settings;
        }

        if (current.Valid() && current.Open() && m_port) {
            UpdatePinout();
            bool haveSends = false;
            {
                PortLock lock(&m_stateLock);
                PortLock sendLock(&m_sendLock);
                haveSends = !m_sendQueue.empty();
            }
            if (haveSends)
                WriteOne();
            // Sleeps until the reply's bytes arrive rather than the whole pause, so a
            // reply is handled within milliseconds of its last byte.
            if (pause != 0)
                WaitForData(pause);
            else
                m_port->waitForReadyRead(0);
            const qint64 n = m_port->bytesAvailable();
            if (n <= 0) {
                if (m_idleCountdown-- <= 0) {
                    if (m_fill > 0)
                        FlushReceiveBlock();
                    m_idleCountdown = 3;
                }
                // Bytes, sends and requests wake the thread by themselves; a line quiet
                // for a while is only looked at for its modem lines, less often.
                pause = ++m_emptyPasses > quietAfter ? quietPause : PollPause::idlePause;
            } else {
                m_debugSum += n;
                m_emptyPasses = 0;
                Read();
                m_idleCountdown = 3;
                if (n == m_readCeiling)
                    TW_LOG(lcPort, logError, "Ceiling Hit");
                pause = PollPause::NextPause(static_cast<int>(n), m_readCeiling, m_minimumPause);
            }
        } else {
            Pause(PollPause::closedPause);
        }

        const tagCommand command = Command();
        if (!m_port && command != tagCommand::cmdNothing) {
            Command(tagCommand::cmdNothing);
            continue;
        }
        switch (command) {
        case tagCommand::cmdOpen: {
            m_linesUnsupported = false;
            Open(!m_port->isOpen(), current);
            FinishCommand(tagCommand::cmdOpen);
            current.Status(m_port->error());
            current.Open(m_port->isOpen());
            SetPortOpenMirror();
            emit PortStatus(current.Open(), current, m_port->error());
            break;
        }
        case tagCommand::cmdClose: {
            if (m_trace) {
                PM_TRACE(logDevice, ClosingName() << " being closed " << m_port->portName().toStdString() << ": ("
                                                  << PortReadBack() << ")");
                EventLogger::Instance().Flush();
            }
            m_port->close();
            current.Open(m_port->isOpen());
            SetPortOpenMirror();
            {
                PortLock lock(&m_stateLock);
                m_settings.Open(current.Open());
            }
            m_port->clearError();
            // Done before the report: a client that reopens on hearing of the close
            // must not have its request wiped out.
            FinishCommand(tagCommand::cmdClose);
            emit PortStatus(current.Open(), current, m_port->error());
            break;
        }
        case tagCommand::cmdCloseOnError: {
            PM_TRACE(logDevice, ClosingName() << " being closed due to error: " << int(m_port->error()) << " "
                                              << m_port->portName().toStdString() << ": (" << PortReadBack()
                                              << ") Open: " << m_port->isOpen());
            {
                PortLock lock(&m_stateLock);
                current.Status(m_settings.Status());
                if (m_command == tagCommand::cmdCloseOnError)
                    m_command = tagCommand::cmdNothing;
            }
            if (m_port->isOpen()) {
                m_port->close();
                current.Open(m_port->isOpen());
                SetPortOpenMirror();
                {
                    PortLock lock(&m_stateLock);
                    m_settings.Open(current.Open());
                }
                emit PortStatus(current.Open(), current, m_port->error());
            }
            current.Open(m_port->isOpen());
            m_port->clearError();
            break;
        }
        case tagCommand::cmdReopen: {
            PM_TRACE(logDevice, ClosingName() << " being closed due to error: " << int(m_port->error()) << " "
                                              << m_port->portName().toStdString() << ": (" << PortReadBack());
            m_port->clearError();
            m_port->close();
            SetPortOpenMirror();
            current.Open(false);
            Command(tagCommand::cmdOpen);
            break;
        }
        default:
            break;
        }
    }

    if (m_port)
        m_port->clearError();
    if (current.Open()) {
        TW_LOG(lcPort, logDevice, "Port being closed " << current);
        EventLogger::Instance().Flush();
        if (m_port)
            m_port->close();
        current.Open(false);
    }
    Command(tagCommand::cmdNothing);
    emit PortStatus(current.Open(), current, QSerialPort::NoError);

    // The port belongs to this thread; it goes with it.
    delete m_port;
    m_port = nullptr;
    m_portOpen = false;
    m_portExists = false;
    {
        PortLock lock(&m_stateLock);
        m_settings.Open(false);
    }
    PORTLOCK_RELEASING(this);
}

std::string PortManager::ClosingName() const
{
    return m_port ? m_port->portName().toStdString() : std::string("Not set");
}

std::string PortManager::PortReadBack() const
{
    std::ostringstream os;
    os << m_port->baudRate() << ", " << int(m_port->dataBits()) << ", " << int(m_port->stopBits()) << ", "
       << int(m_port->parity()) << ", " << int(m_port->flowControl());
    return os.str();
}

void PortManager::CreatePort()
{
    m_port = new QSerialPort();
    qRegisterMetaType<QSerialPort::SerialPortError>("QSerialPort::SerialPortError");
    // The mirror is updated on this thread before the queued report reaches ErrorHandler.
    connect(
        m_port, &QSerialPort::errorOccurred, m_port, [this](QSerialPort::SerialPortError e) { m_portError = e; },
        Qt::DirectConnection);
    connect(m_port, &QSerialPort::errorOccurred, this, &PortManager::ErrorHandler, Qt::QueuedConnection);
    m_portExists = true;
}

bool PortManager::ApplyPendingSettings()
{
    PortLock lock(&m_stateLock);
    if (!m_pending)
        return false;

    if (*m_pending != m_settings) {
        size_t sends = 0;
        {
            PortLock sendLock(&m_sendLock);
            sends = m_sendQueue.size();
        }
        if (sends > 0) {
            PM_TRACE(logDevice, "PortMgr has " << sends << " to write before changing the port settings");
            return false;
        }
        if (!m_port) {
            CreatePort();
            m_command = tagCommand::cmdOpen;
        } else if (m_pending->PortName() != m_settings.PortName()) {
            if (m_port->isOpen()) {
                m_port->close();
                m_port->clearError();
                SetPortOpenMirror();
                m_command = tagCommand::cmdOpen;
            }
        } else if (!m_port->isOpen()) {
            m_command = tagCommand::cmdOpen;
        } else if (Configure(*m_pending)) {
            // The base pause follows the line rate, as on opening; one left from a slow
            // rate would keep a fast line waiting up to a second between reads.
            m_minimumPause = PollPause::MinimumPause(m_readCeiling, m_pending->Baud());
            m_pending->Open(m_port->isOpen());
            emit PortStatus(true, *m_pending, QSerialPort::NoError);
            m_command = tagCommand::cmdNothing;
        } else {
            // Refused settings still become the applied ones; keep the open flag true to
            // the port so the loop goes on polling it.
            m_pending->Open(m_port->isOpen());
            TW_LOG(lcPort, logError,
                   "PortMgr: " << m_pending->PortName() << " refused the settings " << *m_pending << ": "
                               << m_port->errorString().toStdString());
        }
        PM_TRACE(logTrace, "PortMgr: requested port settings change: " << *m_pending);
        m_settings = *m_pending;
        PM_TRACE(logTrace, "PortMgr: Changed port settings to " << m_settings);
        m_pending.reset();
        return true;
    }

    if (m_port && m_port->isOpen()) {
        emit PortStatus(true, *m_pending, QSerialPort::NoError);
        m_command = tagCommand::cmdNothing;
    } else if (m_port) {
        m_command = tagCommand::cmdOpen;
    } else {
        CreatePort();
        m_command = tagCommand::cmdOpen;
    }
    m_pending.reset();
    return false;
}

bool PortManager::Configure(const SerialSettings &s)
{
    const int handle = m_port->isOpen() ? static_cast<int>(m_port->handle()) : -1;
    if (!m_port->setBaudRate(s.Baud(), QSerialPort::AllDirections) || !m_port->setDataBits(s.DataBits()))
        return false;
    // Start every parity change from a clean line. A pseudo-terminal drops PARENB, and
    // a request whose only change is PARENB is refused (EINVAL); with CMSPAR and PARODD
    // cleared first, mark, space and odd parity become visible changes again.
    PortParityFix::ClearStickyParity(handle);
    if (!m_port->setParity(s.Parity()))
        return false;
    // No parity in Qt clears PARENB only; the other two bits would read as mark parity.
    if (s.Parity() == QSerialPort::NoParity)
        PortParityFix::ClearStickyParity(handle);
    return m_port->setStopBits(s.StopBits()) && m_port->setFlowControl(s.FlowControl());
}

bool PortManager::Open(bool open, SerialSettings &s)
{
    bool result = false;
    bool opened = false;
    if (open) {
        m_port->setPortName(QString::fromStdString(s.PortName()));
        // Open with no parity: a pseudo-terminal left at mark parity would refuse Qt
        // re-applying mark on open. The wanted parity follows right after, in Configure.
        m_port->setParity(QSerialPort::NoParity);
        m_port->clearError();
        opened = m_port->open(QIODevice::ReadWrite);
        s.Open(opened);
    }
    if (opened) {
        PortLock lock(&m_stateLock);
        if (Configure(s)) {
            // A port that opened and took its settings starts clean: an error kept from
            // an earlier session would otherwise mark every chunk of this one as failed.
            s.Status(QSerialPort::NoError);
            // Bytes still buffered from before the port was last closed answer a command of
            // that session (a search cut short); read now they would answer this one's.
            m_port->clear(QSerialPort::AllDirections);
            m_settings = s;
            m_minimumPause = PollPause::MinimumPause(m_readCeiling, s.Baud());
            TW_LOG(lcPort, logTrace,
                   "PortMgr::Open: " << s.PortName() << " now open: (" << s.Baud() << ", " << int(s.DataBits()) << ", "
                                     << int(s.StopBits()) << ", " << int(s.Parity()) << ", " << int(s.FlowControl())
                                     << ")" << (m_trace ? "  minLoopTimeout: " : "")
                                     << (m_trace ? std::to_string(m_minimumPause.load()) : std::string()));
            result = true;
        } else {
            PM_TRACE(logTrace, "PortMgr::Open: " << s.PortName()
                                                 << " opened but setting parameters failed: Resetting the settings to: "
                                                 << m_settings);
            m_port->setPortName(QString::fromStdString(m_settings.PortName()));
            m_port->setBaudRate(m_settings.Baud(), QSerialPort::AllDirections);
            m_port->setDataBits(m_settings.DataBits());
            m_port->setParity(m_settings.Parity());
            m_port->setStopBits(m_settings.StopBits());
            m_port->setFlowControl(m_settings.FlowControl());
            m_port->clearError();
            m_port->close();
            s.Open(false);
        }
    } else {
        PM_TRACE(logTrace,
                 "PortMgr::Open: " << s.PortName() << " failed to open: Resetting port name and flow control");
        PortLock lock(&m_stateLock);
        m_port->setPortName(QString::fromStdString(m_settings.PortName()));
        m_port->setFlowControl(m_settings.FlowControl());
    }
    SetPortOpenMirror();
    PM_TRACE(logTrace, "PortMgr::Open: Emitting PortStatus signal");
    return result;
}

std::string PortManager::TrafficName() const
{
    return m_port ? m_port->portName().toStdString() : std::string();
}

int PortManager::WriteOne()
{
    PortLock sendLock(&m_sendLock);
    if (!m_port) {
        TW_LOG(lcPort, logError, "PortMgr::Write: port is null");
        return 0;
    }
    const std::string name = m_port->portName().toStdString();
    if (!m_port->isOpen()) {
        TW_LOG(lcPort, logError, "PortMgr::Write: port " << name << " is not open");
        return 0;
    }
    if (m_sendQueue.empty())
        return 0;
    const DataElement message = m_sendQueue.front().data;
    const int replyStart = m_sendQueue.front().replyStart;
    const std::vector<char> &bytes = message.Data();
    const int baud = m_port->baudRate() > 0 ? m_port->baudRate() : 1200;
    if (replyStart >= 0) {
        // Nothing received so far answers this command; nor does what comes before the
        // command can have reached the radio at this rate (late noise of an earlier rate,
        // the end of an earlier reply).
        PortLock responseLock(&m_responseLock);
        if (!m_responseQueue.empty())
            PM_TRACE(logTrace, "PortMgr: " << name << " dropping " << m_responseQueue.size()
                                           << " chunks received before the command");
        m_responseQueue.clear();
        m_earlyUntil = m_clock.nsecsElapsed() + static_cast<qint64>(bytes.size()) * 10LL * 1000000000LL / baud;
        m_earlyReplyStart = replyStart;
    } else {
        m_earlyUntil = 0;
    }
    const qint64 written = m_port->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Bounded, so a line held by flow control cannot keep the thread (and its owner's
    // destructor) waiting for ever: twice the transfer time plus one second.
    const int limit = 1000 + static_cast<int>(bytes.size() * 20000 / baud);
    if (written > 0)
        m_port->waitForBytesWritten(limit);
    m_sendQueue.pop_front();
    // The reply's key bytes are found by following the command just sent.
    const std::vector<bool> hidden = m_keyMask.Sent(bytes);
    if (written == static_cast<qint64>(bytes.size())) {
        EventLogger::Instance().WriteToLog(name, bytes, false, m_sendInHex, hidden);
        PM_TRACE(logTrace, "PortMgr " << name << " wrote " << written << " bytes "
                                      << Utilities::ConvertToString(bytes, 0, 6, true));
    }
    if (written < 0) {
        TW_LOG(lcPort, logError,
               "PortMgr::Write: " << name << " Error during write: should have written " << bytes.size()
                                  << " bytes but only wrote " << written);
    }
    return static_cast<int>(written);
}

void PortManager::Read()
{
    qint64 got = m_port->read(m_half + m_fill, m_room);
    if (got < 0)
        got = 0;
    m_bytesRead += static_cast<unsigned long>(got);
    if (got == 0)
        return;
    // Every byte received is logged (noise too): its key bytes are marked as they arrive.
    {
        const std::vector<bool> hidden = m_keyMask.Received(m_half + m_fill, static_cast<size_t>(got));
        std::copy(hidden.begin(), hidden.end(), m_hiddenHalves[m_half == m_halves[0] ? 0 : 1] + m_fill);
    }
    qint64 skip = 0;
    if (m_earlyUntil != 0 && m_clock.nsecsElapsed() < m_earlyUntil) {
        // Too early for the reply: bytes that cannot begin it are noise. One that can is
        // kept, and the rest with it, so a device that answers faster than the line
        // (a loopback plug, an emulator without wire timing) still gets through.
        while (skip < got && static_cast<unsigned char>(m_half[m_fill + skip]) != m_earlyReplyStart)
            ++skip;
        if (skip < got)
            m_earlyUntil = 0;
        if (skip > 0)
            PM_TRACE(logTrace, "PortMgr: " << m_port->portName().toStdString() << " dropped " << skip
                                           << " bytes that arrived before the reply could have begun");
    } else {
        m_earlyUntil = 0;
    }
    if (skip < got) {
        DataElement chunk(std::vector<char>(m_half + m_fill + skip, m_half + m_fill + got), __FILE__, __LINE__);
        PortLock lock(&m_responseLock);
        m_responseQueue.push_back(chunk);
    }
    QSerialPort::SerialPortError status;
    {
        PortLock lock(&m_stateLock);
        status = m_settings.Status();
    }
    PM_TRACE(logTrace, "PortMgr: " << m_port->portName().toStdString() << " read " << got << " bytes " << int(status)
                                   << " emitting signal.");
    if (skip < got)
        emit NewData(status);

    if (static_cast<unsigned>(got) == m_room) {
        const std::vector<char> block(m_half, m_half + halfSize);
        const bool *hidden = m_hiddenHalves[m_half == m_halves[0] ? 0 : 1];
        m_bytesLogged += halfSize;
        EventLogger::Instance().WriteToLog(TrafficName(), block, true, m_receiveInHex,
                                           std::vector<bool>(hidden, hidden + halfSize));
        ++m_blocksLogged;
        m_half = (m_half == m_halves[0]) ? m_halves[1] : m_halves[0];
        m_fill = 0;
        m_room = halfSize;
    } else {
        m_fill += static_cast<unsigned>(got);
        m_room -= static_cast<unsigned>(got);
    }
}

void PortManager::FlushReceiveBlock()
{
    const std::vector<char> block(m_half, m_half + m_fill);
    const bool *hidden = m_hiddenHalves[m_half == m_halves[0] ? 0 : 1];
    EventLogger::Instance().WriteToLog(TrafficName(), block, true, m_receiveInHex,
                                       std::vector<bool>(hidden, hidden + m_fill));
    m_bytesLogged += m_fill;
    ++m_blocksLogged;
    m_fill = 0;
    m_room = halfSize;
}

void PortManager::UpdatePinout()
{
    if (m_linesUnsupported)
        return;
    PortLock lock(&m_stateLock);
    const QSerialPort::PinoutSignals actual = m_port->pinoutSignals();
    if (m_port->error() == QSerialPort::UnsupportedOperationError) {
        // A line without modem lines (a pseudo-terminal) refuses every query; asking again
        // on each pass would only send its owner an error report each time.
        m_linesUnsupported = true;
        m_port->clearError();
        return;
    }
    const bool wantDtr = (m_lineMask & pinDtr) != 0;
    if (wantDtr != actual.testFlag(QSerialPort::DataTerminalReadySignal))
        m_port->setDataTerminalReady(wantDtr);
    const bool wantRts = (m_lineMask & pinRts) != 0;
    if (wantRts != actual.testFlag(QSerialPort::RequestToSendSignal))
        m_port->setRequestToSend(wantRts);
    const bool cts = actual.testFlag(QSerialPort::ClearToSendSignal);
    if (cts != ((m_lineMask & pinCts) != 0)) {
        m_lineMask = cts ? (m_lineMask | pinCts) : (m_lineMask & ~pinCts);
        emit CtsChanged(cts);
    }
    const bool dsr = actual.testFlag(QSerialPort::DataSetReadySignal);
    if (dsr != ((m_lineMask & pinDsr) != 0)) {
        m_lineMask = dsr ? (m_lineMask | pinDsr) : (m_lineMask & ~pinDsr);
        emit DsrChanged(dsr);
    }
}
