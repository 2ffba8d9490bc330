// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueryDevice.h"
#include "LineSettingsMemory.h"

#include "DeviceMdl.h"
#include "KeyMask.h"
#include "PortwiseLog.h"
#include "MirelFluxor.h"
#include "State.h"
#include "Utilities.h"
#include "Wn318Device.h"

#include <QMetaObject>

#include <algorithm>
#include <limits>
#include <mutex>

// Trace lines are written only when the engine's trace flag is on.
#define QD_TRACE(expr)                       \
    do {                                     \
        if (Trace())                         \
            TW_LOG(lcQuery, logTrace, expr); \
    } while (0)

// The text is built only while tracing is on, so an expression passed here must have no side
// effects. The macro calls Trace() unqualified and so works only inside QueryDevice's member
// functions.
#define QD_TRACE_TEXT(expr)                       \
    do {                                          \
        if (Trace())                              \
            TW_LOG_TEXT(lcQuery, logTrace, expr); \
    } while (0)

#define QD_TRACE_COMMAND(command)                                                          \
    QD_TRACE(PortName() << " returned commandset: " << (command).Name() << " with status " \
                        << GetStringResponseStatus((command).status))

namespace {

// Counts in steps of 100 ns on the steady clock, so a change of the wall clock cannot disturb a
// measured span; ten ticks make a microsecond.
int64_t NowTicks()
{
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string FirstBytes(const std::vector<char> &bytes, unsigned count)
{
    return Utilities::ConvertToString(bytes, 0, count, false);
}

// "<outcome>: expected - <bytes> Got - <bytes>"
std::string MismatchText(const CommandSet &command)
{
    std::ostringstream text;
    text << GetStringResponseStatus(command.status) << ": expected - " << FirstBytes(command.Expected().Data(), 4)
         << " Got - " << FirstBytes(command.RadioResponse().Data(), 4);
    return text.str();
}

// The response without its three-byte reply header.
std::vector<char> ReplyData(const CommandSet &command)
{
    // A five-byte response gives two data bytes. Three bytes or fewer give an empty vector, as
    // begin() + 3 could lie past the end.
    const std::vector<char> &reply = command.RadioResponse().Data();
    if (reply.size() <= 3)
        return {};
    return std::vector<char>(reply.begin() + 3, reply.end());
}
} // namespace

// Prepares the whole chain but starts no thread; StartQueryDevice does that. m_thread has to exist
// before the engine because Uid() is derived from its address. Connect() comes last: its links
// cross threads and so queue their arguments, which needs the types registered first.
QueryDevice::QueryDevice(std::string file, int line) : MemoryLogger(file, line), QObject(nullptr), MirelInterface()
{
    m_device = new Wn318Device(file, line);
    m_thread = new QThread();
    m_engine = new DeviceMdl(Uid(), __FILE__, __LINE__);
    // From here on, slots and invoked functions of the engine run on the worker thread, while a
    // plain m_engine-> call still runs on the caller's.
    m_engine->moveToThread(m_thread);
    m_baudList = m_device->BaudList();
    m_fluxor = new MirelFluxor(this);
    m_startupTimer = new QTimer(this);
    m_startupTimer->setSingleShot(true);
    connect(m_startupTimer, &QTimer::timeout, this, &QueryDevice::PingWhenStarted);
    qRegisterMetaType<std::queue<CommandSet>>("std::queue<CommandSet>");
    qRegisterMetaType<std::queue<std::queue<CommandSet>>>("std::queue<std::queue<CommandSet> >");
    qRegisterMetaType<SerialSettings>("SerialSettings");
    qRegisterMetaType<MirelEvent>("MirelEvent");
    Connect();
}

// For a running thread the order is fixed: close the engine, delete it on its own thread, end the
// event loop, wait for the thread to finish. Deleting a QThread that still runs would crash the
// program.
QueryDevice::~QueryDevice()
{
    TW_LOG_TEXT(lcQuery, logDevice, "Deleting QueryDevice: " << PortName());
    if (m_thread->isRunning()) {
        m_engine->Close();
        // The engine and its reply timer live on the worker thread: they go there,
        // before the thread ends, so no timer is stopped from another thread.
        DeviceMdl *engine = m_engine;
        m_engine = nullptr;
        // The call blocks until the worker has run it, so the destructor must not run on the
        // worker thread itself, which would deadlock.
        QMetaObject::invokeMethod(
            engine, [engine]() { delete engine; }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        while (!m_thread->wait(500))
            TW_LOG(lcQuery, logDevice, "QueryDevice: " << PortName() << ": waiting for the worker thread to finish");
    }
    {
        std::lock_guard<std::mutex> guard(m_foundLock);
        delete m_foundSettings;
        m_foundSettings = nullptr;
    }
    // Already null when the thread was running; otherwise the engine is still here and can be
    // deleted directly.
    delete m_engine;
    m_engine = nullptr;
    delete m_device;
    m_device = nullptr;
    delete m_thread;
    m_thread = nullptr;
    // The state machine and the event queue go with the MirelInterface base.
}

// Narrows the thread's address to an int that serves as this query's id in the signals. It is
// fixed as long as m_thread is.
int QueryDevice::Uid() const
{
    return static_cast<int>(reinterpret_cast<quintptr>(m_thread));
}

// Unique connections let this be called again without a signal arriving twice. The engine calls at
// the end follow the wiring, so signals they raise find a receiver.
void QueryDevice::Connect()
{
    if (m_engine == nullptr) {
        TW_LOG_TEXT(lcQuery, logError, "Trying to connect a QueryDevice that has a null Device");
        return;
    }
    connect(m_engine, &DeviceMdl::BatchCompleted, this,
            QOverload<int, std::queue<CommandSet>>::of(&QueryDevice::ProcessAction), Qt::UniqueConnection);
    connect(m_engine, &DeviceMdl::PortStatus, this,
            QOverload<int, const SerialSettings &>::of(&QueryDevice::ProcessAction), Qt::UniqueConnection);
    connect(m_engine, &DeviceMdl::CTSChanged, this, QOverload<bool>::of(&QueryDevice::CtsChanged),
            Qt::UniqueConnection);
    connect(m_engine, &DeviceMdl::DSRChanged, this, QOverload<bool>::of(&QueryDevice::DsrChanged),
            Qt::UniqueConnection);
    connect(this, &QueryDevice::IssueCommandSignal, m_engine, &DeviceMdl::SetBatchList, Qt::UniqueConnection);
    m_engine->IsCtsConnected();
    m_engine->IsDsrConnected();
    m_engine->Connect();
}

// Cuts the four links from the engine to this object, so finished batches and port changes no
// longer reach the state machine. IssueCommandSignal stays connected.
void QueryDevice::Disconnect()
{
    if (m_engine == nullptr)
        return;
    disconnect(m_engine, &DeviceMdl::BatchCompleted, this,
               QOverload<int, std::queue<CommandSet>>::of(&QueryDevice::ProcessAction));
    disconnect(m_engine, &DeviceMdl::PortStatus, this,
               QOverload<int, const SerialSettings &>::of(&QueryDevice::ProcessAction));
    disconnect(m_engine, &DeviceMdl::CTSChanged, this, QOverload<bool>::of(&QueryDevice::CtsChanged));
    disconnect(m_engine, &DeviceMdl::DSRChanged, this, QOverload<bool>::of(&QueryDevice::DsrChanged));
}

void QueryDevice::StartQueryDevice()
{
    // setPriority() works on a running thread alone, hence the start at inherited priority and the
    // raise afterwards.
    if (!m_thread->isRunning())
        m_thread->start(QThread::InheritPriority);
    ElevatePriority();
}

void QueryDevice::ElevatePriority()
{
    if (m_engine != nullptr)
        m_engine->ElevatePriority();
    if (m_thread->isRunning())
        m_thread->setPriority(QThread::HighestPriority);
}

void QueryDevice::ReducePriority()
{
    if (m_engine != nullptr)
        m_engine->ReducePriority();
    if (m_thread->isRunning())
        m_thread->setPriority(QThread::HighPriority);
}

// Starts a search on a port, ending a refind under way. The list is filled with the device's rates
// first, because StartWithRemembered may replace it with a single rate; the port is then set to
// the front of whatever list results.
void QueryDevice::ChangeSettings(std::string portName)
{
    if (m_engine == nullptr)
        return;
    EndRefind();
    m_baudList = m_device->BaudList();
    m_lastMismatch.clear();
    StartWithRemembered(portName);
    const int baud = m_baudList.empty() ? SerialSettings().Baud() : m_baudList.front();
    QD_TRACE_TEXT(" QueryDevice: Changing Serial Settings from " << PortName() << " to " << portName << " @ " << baud);
    m_engine->ChangeSerialSettings(SerialSettings(portName, baud, QSerialPort::Data8,
                                                  m_parityPass ? QSerialPort::MarkParity : QSerialPort::NoParity,
                                                  QSerialPort::OneStop, QSerialPort::NoFlowControl));
}

// Leaves the baud list and the refind alone, which SMBeginRefind relies on: the overload taking a
// port name would end the search it has just set up.
void QueryDevice::ChangeSettings(const SerialSettings &settings)
{
    if (m_engine == nullptr)
        return;
    QD_TRACE_TEXT(PortName() << "Changing Serial Settings " << settings);
    m_engine->ChangeSerialSettings(settings);
}

SerialSettings QueryDevice::DeviceSettings() const
{
    return m_engine != nullptr ? m_engine->Settings() : SerialSettings::Invalid;
}

std::string QueryDevice::PortName() const
{
    return DeviceSettings().PortName();
}

int QueryDevice::Baud() const
{
    return m_engine != nullptr ? m_engine->Settings().Baud() : -1;
}

SerialSettings QueryDevice::FoundSettings() const
{
    // The caller gets a copy made under the lock, because the setter deletes the old object.
    std::lock_guard<std::mutex> guard(m_foundLock);
    return m_foundSettings != nullptr ? *m_foundSettings : SerialSettings::Invalid;
}

void QueryDevice::FoundSettings(const SerialSettings &settings)
{
    std::lock_guard<std::mutex> guard(m_foundLock);
    delete m_foundSettings;
    m_foundSettings = new SerialSettings(settings);
}

void QueryDevice::SetRadioDelay(bool radio)
{
    if (m_engine == nullptr)
        return;
    // The engine reads the delay on its own thread; set it there, ahead of the next batch.
    DeviceMdl *engine = m_engine;
    // The function captures the engine pointer and the delay by value, so the worker reads no
    // member of this object. Queued calls run in posting order, which is what puts the delay
    // before a later SendBatchList.
    const unsigned delay = radio ? 0u : 900u;
    QMetaObject::invokeMethod(
        engine, [engine, delay]() { engine->AirDelay(delay); }, Qt::QueuedConnection);
}

void QueryDevice::IgnoreParityError(bool ignore)
{
    if (m_engine != nullptr)
        m_engine->IgnoreParityError(ignore);
}

bool QueryDevice::CTS() const
{
    return m_engine != nullptr && m_engine->CTS();
}

bool QueryDevice::DSR() const
{
    return m_engine != nullptr && m_engine->DSR();
}

bool QueryDevice::Trace() const
{
    return m_engine != nullptr && m_trace;
}

void QueryDevice::Trace(bool on)
{
    m_trace = on;
    if (m_engine != nullptr)
        m_engine->Trace(on);
}

void QueryDevice::Close()
{
    if (m_engine != nullptr)
        m_engine->Close();
}

void QueryDevice::Clear()
{
    if (m_engine != nullptr)
        m_engine->Clear();
}

void QueryDevice::ResetBaudList()
{
    m_baudList = m_device->BaudList();
    m_parityPass = false;
}

void QueryDevice::ClearBaudList()
{
    m_baudList = std::queue<int>();
    m_parityPass = false;
}

void QueryDevice::NextBaud()
{
    if (!m_baudList.empty())
        m_baudList.pop();
}

bool QueryDevice::BaudListFinished() const
{
    return m_baudList.empty();
}

void QueryDevice::SetBaud()
{
    if (m_engine != nullptr && !m_baudList.empty())
        m_engine->ChangeBaudRateAndParity(m_baudList.front(), m_parityPass);
}

void QueryDevice::SendBatchList(std::queue<std::queue<CommandSet>> list)
{
    if (m_engine == nullptr)
        return;
    // The engine's queues belong to its thread: hand the list over there.
    DeviceMdl *engine = m_engine;
    QMetaObject::invokeMethod(
        engine, [engine, list]() { engine->SetBatchList(list); }, Qt::QueuedConnection);
}

// Ident, Ping and the other senders return at once. The outcome comes back through BatchCompleted
// to ProcessAction, which turns it into an event for the state machine.
void QueryDevice::Ident()
{
    SendBatchList(m_device->Ident());
}

void QueryDevice::Ping()
{
    SendBatchList(m_device->CreatePing());
}

void QueryDevice::Reset()
{
    QD_TRACE_TEXT("Resetting the Device");
    // Whatever the table says, the event under way ends in the reset state.
    if (m_fluxor != nullptr)
        m_fluxor->SetNextState("MirelReset");
    QD_TRACE(PortName() << " QueryDevice's Setting a BatchList");
    SendBatchList(m_device->Reset());
}

// Notes the time now so that PingWhenStarted has a base even if no answer comes; WalkResetBatch
// moves it to the moment the answer is handled.
void QueryDevice::HardReset()
{
    EndRefind();
    m_resetAt = std::chrono::steady_clock::now();
    QD_TRACE(PortName() << " QueryDevice's Setting a BatchList");
    SendBatchList(m_device->HardReset());
}

void QueryDevice::StartLoopback()
{
    QD_TRACE(PortName() << " QueryDevice's Setting a BatchList");
    SendBatchList(m_device->Loopback());
}

void QueryDevice::StopLoopback()
{
    QD_TRACE(PortName() << " QueryDevice's Setting a BatchList");
    SendBatchList(m_device->Loopback());
}

void QueryDevice::WriteRadioEE(bool quarters)
{
    QD_TRACE(PortName() << " QueryDevice's Setting a BatchList");
    SendBatchList(m_device->WriteRadioEE(quarters));
}

// The signal takes the list to the engine's SetBatchList through the connection made in Connect().
// True means it was emitted, not that the device answered.
bool QueryDevice::IssueCommand(std::queue<std::queue<CommandSet>> list)
{
    emit IssueCommandSignal(list);
    return true;
}

void QueryDevice::SwitchState(MirelEvent event)
{
    if (m_fluxor == nullptr) {
        TW_LOG_TEXT(lcQuery, logError, "Fluxor has not been initialized");
        return;
    }
    m_fluxor->ProcessEvent(&event);
}

void QueryDevice::Activate(MirelEvent event)
{
    MirelInterface::Process(event);
}

std::vector<char> QueryDevice::MacAddress() const
{
    return m_device != nullptr ? m_device->MacAddress() : std::vector<char>();
}

void QueryDevice::StartStopwatch()
{
    stopwatch.running = true;
    stopwatch.startTicks = NowTicks();
}

// running stays set, so a second call measures again from the same start. For example, 25,000,000
// ticks become 2,500,000 microseconds, which Span() returns as 2500 ms.
void QueryDevice::StopStopwatch()
{
    if (!stopwatch.running)
        return;
    stopwatch.endTicks = NowTicks();
    // The span counts from the query's creation; past 35 minutes it no longer fits, so saturate.
    const int64_t span = (stopwatch.endTicks - stopwatch.startTicks) / 10;
    stopwatch.timeSpan = static_cast<int32_t>(std::min<int64_t>(span, std::numeric_limits<int32_t>::max()));
    TW_LOG_TEXT(lcQuery, logTrace, "Timing timeSpan " << stopwatch.timeSpan);
}

std::chrono::milliseconds QueryDevice::Span() const
{
    return std::chrono::milliseconds(stopwatch.timeSpan / 1000);
}

void QueryDevice::LogProcessing(const MirelEvent &event, int line) const
{
    TW_LOG_TEXT(lcQuery, logTrace,
                "QueryDevice: (" << PortName() << ") about to process "
                                 << GetStringMirelEvents(static_cast<tagMirelEvents>(event.GetEvent())) << "  L"
                                 << line);
}

void QueryDevice::LogEmptyBatch(int line) const
{
    TW_LOG_TEXT(lcQuery, logError, "QueryDevice: " << PortName() << " tried to pop an empty queue. L" << line);
}

// Turns a finished batch into one event. An empty batch counts as matched and yields
// evBatchComplete, so the SM checks must test for an empty batch before calling front().
void QueryDevice::ProcessAction(int, std::queue<CommandSet> batch)
{
    // The batch's outcome is that of its first command that did not match.
    tagResponseStatus outcome = rsMatched;
    const CommandSet *failed = nullptr;
    // The walk eats a copy, leaving the batch whole for the event. failed points at the copy's
    // front, and the loop stops before popping it, so the pointer holds until the function ends.
    std::queue<CommandSet> walk = batch;
    while (!walk.empty()) {
        if (walk.front().status != rsMatched) {
            outcome = walk.front().status;
            failed = &walk.front();
            break;
        }
        walk.pop();
    }

    MirelEvent event;
    switch (outcome) {
    case rsMismatch:
        // Kept past this batch: if the reset walk fails too, GiveUpOnBaud shows this text as the
        // tooltip.
        m_lastMismatch = MismatchText(*failed);
        // The reply to a write that ends inside the key echoes a key byte: hex with it hidden.
        TW_LOG(lcQuery, logDevice,
               PortName() << " " << failed->Name() << " " << GetStringResponseStatus(outcome) << ": expected "
                          << KeyMask::Hex(failed->CommandObj().Data(), failed->Expected().Data(), 4) << " got "
                          << KeyMask::Hex(failed->CommandObj().Data(), failed->RadioResponse().Data(), 4));
        event = MirelEvent(batch, evBatchMismatch, 0);
        break;
    case rsPortError:
        event = MirelEvent(batch, evBatchPortError, 0);
        break;
    case rsMatched:
        event = MirelEvent(batch, evBatchComplete, 0);
        break;
    case rsTimedOut:
        event = MirelEvent(batch, evTimeout, 0);
        break;
    default:
        break;
    }
    LogProcessing(event, __LINE__);
    MirelInterface::Process(event);
}

// Turns a change of the port into an event. The four plain failures go both to the state machine
// as evPortError and to listeners as DeviceError; a status without a case here gives a
// default-constructed event.
void QueryDevice::ProcessAction(int, const SerialSettings &settings)
{
    TW_LOG(lcQuery, logTrace, "QueryDevice: (" << PortName() << ") Got a PortStatus signal of " << settings << " ");
    MirelEvent event;
    switch (settings.Status()) {
    case QSerialPort::NoError:
        event = MirelEvent(settings, settings.Open() ? evPortOpened : evPortClosed, 0);
        break;
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
    case QSerialPort::FramingError:
        event = MirelEvent(settings, evPortError, 0);
        emit DeviceError(Uid(), settings);
        break;
    case QSerialPort::UnsupportedOperationError:
        // A path that is not a serial device (a mistyped extra port) never opens; without an
        // error report its search would wait for ever.
        if (!settings.Open()) {
            event = MirelEvent(settings, evPortError, 0);
            emit DeviceError(Uid(), settings);
        }
        break;
    default:
        break;
    }
    LogProcessing(event, __LINE__);
    MirelInterface::Process(event);
}

void QueryDevice::CtsChanged(bool state)
{
    emit CtsChanged(Uid(), state);
}

void QueryDevice::DsrChanged(bool state)
{
    emit DsrChanged(Uid(), state);
}

// Reports the setting in use, drops its rate from the list and sends the Ident batch. The drop
// makes the next rate the front, which GiveUpOnBaud sets if this one fails. With an empty list
// nothing is sent.
void QueryDevice::SMAdvanceBaud()
{
    if (m_baudList.empty())
        return;
    emit PortStatusSignal(Uid(), DeviceSettings());
    m_baudList.pop();
    Ident();
}

void QueryDevice::SMAdvanceResetBaud()
{
    if (m_baudList.empty())
        return;
    emit PortStatusSignal(Uid(), DeviceSettings());
    m_baudList.pop();
    Reset();
}

void QueryDevice::SMPingDevice()
{
    // A refind keeps its own list, m_refind, so m_baudList is neither tested nor popped here.
    if (m_refinding) {
        emit PortStatusSignal(Uid(), DeviceSettings());
        PingWhenStarted();
        return;
    }
    if (m_baudList.empty())
        return;
    emit PortStatusSignal(Uid(), DeviceSettings());
    m_baudList.pop();
    Ping();
}

// Lists the setting where the radio should now be, then the other rates without parity, then with
// mark parity. With rates 9600 and 19200 and a first setting of 19200 without parity, the order is
// 19200 none, 9600 none, 9600 mark, 19200 mark. The combination already at the front is skipped.
void QueryDevice::SMBeginRefind(const SerialSettings &settings)
{
    if (m_engine == nullptr || settings == SerialSettings::Invalid)
        return;
    m_refindFirst = LineSetting{settings.Baud(), settings.Parity() == QSerialPort::MarkParity};
    m_refind.clear();
    m_refind.push_back(m_refindFirst);
    for (const bool mark : {false, true}) {
        for (std::queue<int> bauds = m_device->BaudList(); !bauds.empty(); bauds.pop()) {
            if (bauds.front() != m_refindFirst.baud || mark != m_refindFirst.mark)
                m_refind.push_back(LineSetting{bauds.front(), mark});
        }
    }
    // Set before the port changes, since SMPingDevice picks its branch by this flag.
    m_refinding = true;
    // A radio at the wrong parity is heard as parity errors, which must not close the port.
    m_engine->IgnoreParityError(true);
    TW_LOG(lcQuery, logDevice,
           PortName() << " looking for the radio again at " << settings.Baud()
                      << (m_refindFirst.mark ? " baud, mark parity" : " baud, no parity"));
    ChangeSettings(settings);
}

// Called directly and by m_startupTimer. By the time the timer fires the search may be over or the
// state left, so both are checked again before a ping goes out.
void QueryDevice::PingWhenStarted()
{
    if (!m_refinding || GetState() == nullptr || std::string(GetState()->GetStateName()) != "WasFound")
        return;
    const auto due = m_resetAt + std::chrono::milliseconds(startupWaitMs);
    const auto now = std::chrono::steady_clock::now();
    // ceil keeps the conversion from cutting the wait short: 0.4 ms left gives 1 ms and not 0.
    if (now < due) {
        // A ping the radio cannot hear yet would only cost a reply timeout.
        m_startupTimer->start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
        return;
    }
    Ping();
}

// The expected setting is asked again until newSettingsWindowMs after the reset; then it is
// dropped and the others get one try apiece. When the list runs out, SMBeginRefind builds it anew,
// so the search goes on until EndRefind. By then the window has passed, and the first setting too
// gets one try a round.
void QueryDevice::SMRefindNoAnswer()
{
    if (!m_refinding)
        return;
    Clear();
    const auto window = m_resetAt + std::chrono::milliseconds(newSettingsWindowMs);
    const bool first =
        !m_refind.empty() && m_refind.front().baud == m_refindFirst.baud && m_refind.front().mark == m_refindFirst.mark;
    if (first && std::chrono::steady_clock::now() < window) {
        // Still starting, most likely: ask again where it should be.
        PingWhenStarted();
        return;
    }
    if (!m_refind.empty())
        m_refind.pop_front();
    if (m_refind.empty()) {
        TW_LOG(lcQuery, logDevice, PortName() << " the radio answered at no setting after its reset; looking again");
        const SerialSettings first =
            SerialSettings(PortName(), m_refindFirst.baud, QSerialPort::Data8,
                           m_refindFirst.mark ? QSerialPort::MarkParity : QSerialPort::NoParity, QSerialPort::OneStop,
                           QSerialPort::NoFlowControl);
        SMBeginRefind(first);
        return;
    }
    ApplyRefindSetting();
}

// Needs a non-empty m_refind and a live engine. If the port is already at the wanted setting there
// is nothing to change and the ping is started here; otherwise the ping is left to SMPingDevice.
void QueryDevice::ApplyRefindSetting()
{
    const LineSetting next = m_refind.front();
    const SerialSettings current = DeviceSettings();
    if (current.Baud() == next.baud && (current.Parity() == QSerialPort::MarkParity) == next.mark) {
        PingWhenStarted();
        return;
    }
    m_engine->ChangeBaudRateAndParity(next.baud, next.mark);
}

// Stopping the timer keeps a wait begun for this search from running into the next one. The
// engine's parity handling is left as it is; SMCheckForPingResult sets it afterwards.
void QueryDevice::EndRefind()
{
    m_refinding = false;
    m_refind.clear();
    if (m_startupTimer != nullptr)
        m_startupTimer->stop();
}

// Expects the list already filled with the device's rates: with no valid memory for the port it
// stays so, otherwise one remembered rate replaces it. m_remembered outlives the try so that
// DropRemembered can skip that setting later.
void QueryDevice::StartWithRemembered(const std::string &port)
{
    m_onRemembered = false;
    const LineSettingsMemory::Entry remembered = LineSettingsMemory::Instance().Recall(port);
    m_remembered = remembered;
    if (!remembered.Valid())
        return;
    // One try at the remembered settings; GiveUpOnBaud then walks the rest.
    m_baudList = std::queue<int>();
    m_baudList.push(remembered.baud);
    m_parityPass = remembered.markParity;
    if (m_parityPass)
        m_engine->IgnoreParityError(true);
    m_onRemembered = true;
}

// Removes the rate only in the pass with the same parity, since at the other parity it has not
// been tried. With 9600 and mark parity remembered, the first pass keeps 9600 and the second drops
// it.
void QueryDevice::DropRemembered()
{
    if (!m_remembered.Valid() || m_remembered.markParity != m_parityPass)
        return;
    std::queue<int> rest;
    for (; !m_baudList.empty(); m_baudList.pop())
        if (m_baudList.front() != m_remembered.baud)
            rest.push(m_baudList.front());
    m_baudList = rest;
}

// Call it after FoundSettings() has been set, as the rate, parity and port stored come from there.
// Clearing m_remembered lets later walks cover that setting again.
void QueryDevice::RememberFoundSettings()
{
    const SerialSettings found = FoundSettings();
    LineSettingsMemory::Instance().Remember(found.PortName(), m_device->MacAddress(), found.Baud(),
                                            found.Parity() == QSerialPort::MarkParity);
    m_remembered = LineSettingsMemory::Entry();
    m_onRemembered = false;
}

// Moves the search one setting on and returns false, or reports failure and returns true once both
// passes are through. With rates 9600 and 19200 and 19200 without parity remembered, the tries are
// 19200 none, 9600 none, 9600 mark, 19200 mark. Rates are not popped here; the SMAdvance functions
// and SMPingDevice do that.
bool QueryDevice::GiveUpOnBaud(std::queue<CommandSet> &batch, bool fromReset)
{
    if (m_onRemembered) {
        // The radio no longer answers at what it used last: the usual walk, without that try.
        m_onRemembered = false;
        // ResetBaudList must come first: it refills the list and clears m_parityPass, and
        // DropRemembered reads both.
        ResetBaudList();
        DropRemembered();
    }
    if (!m_baudList.empty()) {
        m_engine->ChangeBaudRateAndParity(m_baudList.front(), m_parityPass);
        return false;
    }
    if (!m_parityPass) {
        // Second pass over the same rates, with mark parity.
        ResetBaudList();
        // ResetBaudList has just cleared the flag, so it is set after that call and before
        // DropRemembered, which compares it with the remembered parity.
        m_parityPass = true;
        DropRemembered();
        m_engine->IgnoreParityError(true);
        m_engine->ChangeBaudRateAndParity(m_baudList.front(), true);
        return false;
    }

    std::ostringstream label;
    std::ostringstream tooltip;
    label << PortName() << (fromReset ? ": Device Not Found" : ": Reset Attempt");
    if (fromReset && !m_lastMismatch.empty()) {
        // Something answered somewhere in the walk, though never as a radio: say so.
        tooltip << m_lastMismatch;
    } else if (batch.empty()) {
        LogEmptyBatch(__LINE__);
    } else {
        const CommandSet &last = batch.back();
        if (last.status == rsMismatch)
            tooltip << MismatchText(last);
        else
            tooltip << GetStringResponseStatus(last.status);
    }
    m_remembered = LineSettingsMemory::Entry(); // later walks cover every setting
    // A failed search is reported as DeviceReset and leaves m_lastMismatch for the reset walk; a
    // failed reset walk is reported as DeviceNotFound and clears it.
    if (fromReset) {
        m_lastMismatch.clear();
        emit DeviceNotFound(Uid(), PortName(), label, tooltip, Span());
    } else {
        emit DeviceReset(Uid(), PortName(), label, tooltip, Span());
    }
    ResetBaudList();
    return true;
}

// True tells the state machine that the walk is over, false that another setting is being tried or
// that there is no engine. SMResetTimeout differs in which failure it reports.
bool QueryDevice::SMSearchTimeout(std::queue<CommandSet> batch)
{
    if (m_engine == nullptr)
        return false;
    return GiveUpOnBaud(batch, false);
}

bool QueryDevice::SMResetTimeout(std::queue<CommandSet> batch)
{
    if (m_engine == nullptr)
        return false;
    return GiveUpOnBaud(batch, true);
}

bool QueryDevice::SMCheckForInitialContact(std::queue<CommandSet> batch)
{
    if (batch.empty()) {
        LogEmptyBatch(__LINE__);
        return false;
    }
    const CommandSet &command = batch.front();
    QD_TRACE_COMMAND(command);
    if (command.Name() != "EnterAT")
        return false;
    // Contact made: let other ports have the processor while this one is read.
    if (m_engine != nullptr)
        m_engine->ReducePriority();
    if (m_thread->isRunning())
        m_thread->setPriority(QThread::HighPriority);
    QD_TRACE_TEXT("Received an EnterAT commandset: " << PortName());
    emit DeviceContacted(Uid(), DeviceSettings());
    return true;
}

// Needs both halves in the batch, first before second: the first replaces the device's memory, the
// second is appended to it. With one missing it returns false and announces no radio.
bool QueryDevice::SMReadRadio(std::queue<CommandSet> batch)
{
    if (batch.empty()) {
        LogEmptyBatch(__LINE__);
        return false;
    }
    bool firstHalf = false;
    bool secondHalf = false;
    std::ostringstream identity;
    while (!batch.empty()) {
        const CommandSet command = batch.front();
        batch.pop();
        QD_TRACE_COMMAND(command);
        if (command.Name() == "ReadFirstHalfEE") {
            // The header is cut off both halves; left in, three header bytes would sit in the
            // middle of the image and shift the second half by three.
            m_device->Memory(ReplyData(command));
            firstHalf = true;
        } else if (command.Name() == "ReadSecondHalfEE") {
            std::vector<char> image = m_device->Memory();
            const std::vector<char> data = ReplyData(command);
            image.insert(image.end(), data.begin(), data.end());
            m_device->Memory(image);
            // Comes after the full image is stored and before Identity() is read, so the identity
            // is asked for with both halves in place.
            m_device->ResetIdentity();
            identity << m_device->Identity() << std::endl << "( " << Device::MacText(m_device->MacAddress()) << ")";
            FoundSettings(DeviceSettings());
            secondHalf = true;
        }
    }
    if (!(firstHalf && secondHalf))
        return false;
    RememberFoundSettings();
    ResetBaudList();
    emit DeviceFound(Uid(), PortName(), identity, Span());
    return true;
}

// Ping and hard reset results share this walk. EnterAT as the last command announces DeviceReset,
// and so does HardReset after an EnterAT; EnterAT followed by HardReset announces it once, EnterAT
// followed by ExitAT not at all. The callers judge by the flags returned.
QueryDevice::ResetWalk QueryDevice::WalkResetBatch(std::queue<CommandSet> batch)
{
    ResetWalk seen;
    while (!batch.empty()) {
        const CommandSet command = batch.front();
        batch.pop();
        QD_TRACE_COMMAND(command);
        if (command.Name() == "EnterAT") {
            seen.contact = true;
            if (batch.empty()) {
                ResetBaudList();
                emit DeviceReset(Uid(), PortName());
            }
        } else if (command.Name() == "ExitAT") {
            seen.exited = true;
        } else if (command.Name() == "HardReset") {
            seen.reset = true;
            // The radio restarts once it has answered.
            m_resetAt = std::chrono::steady_clock::now();
            if (seen.contact)
                emit DeviceReset(Uid(), PortName());
        }
    }
    return seen;
}

// Counts as found when the batch holds both EnterAT and ExitAT. FoundSettings is stored before the
// refind branch and RememberFoundSettings, which both read it.
bool QueryDevice::SMCheckForPingResult(std::queue<CommandSet> batch)
{
    if (batch.empty()) {
        LogEmptyBatch(__LINE__);
        return false;
    }
    const ResetWalk seen = WalkResetBatch(std::move(batch));
    if (seen.exited)
        FoundSettings(DeviceSettings());
    if (!(seen.contact && seen.exited))
        return false;
    if (m_refinding) {
        const SerialSettings found = FoundSettings();
        const bool mark = found.Parity() == QSerialPort::MarkParity;
        TW_LOG(lcQuery, logDevice,
               PortName() << " found again at " << found.Baud() << (mark ? " baud, mark parity" : " baud, no parity"));
        EndRefind();
        // Parity errors stay ignored if the radio was found at mark parity; without parity they
        // count again.
        if (m_engine != nullptr)
            m_engine->IgnoreParityError(mark);
    }
    RememberFoundSettings();
    // This path reads no memory, so the radio is announced with an empty identity and a zero span.
    std::ostringstream noIdentity;
    emit DeviceFound(Uid(), PortName(), noIdentity, std::chrono::milliseconds(0));
    return true;
}

bool QueryDevice::SMCheckForHardResetResult(std::queue<CommandSet> batch)
{
    if (batch.empty()) {
        LogEmptyBatch(__LINE__);
        return false;
    }
    const ResetWalk seen = WalkResetBatch(std::move(batch));
    return seen.contact && seen.reset;
}

// Judges by the name of the first command and ignores the rest of the batch.
bool QueryDevice::SMCheckForResetSuccess(std::queue<CommandSet> batch)
{
    if (batch.empty()) {
        LogEmptyBatch(__LINE__);
        return false;
    }
    const CommandSet &command = batch.front();
    QD_TRACE_COMMAND(command);
    if (command.Name() != "Reset")
        return false;
    QD_TRACE_TEXT("Received an ExitAT commandset: " << PortName());
    return true;
}

void QueryDevice::PassThroughResponse(std::queue<CommandSet> batch)
{
    // The copy is used up for the trace, which ends with the first command that did not match;
    // listeners get the batch whole.
    std::queue<CommandSet> walk = batch;
    while (!walk.empty()) {
        const CommandSet &command = walk.front();
        QD_TRACE(PortName() << "Received " << command.Name() << ": status = " << GetStringResponseStatus(command.status)
                            << " rep: "
                            << KeyMask::Hex(command.CommandObj().Data(), command.RadioResponse().Data(), 6));
        if (command.status != rsMatched)
            break;
        walk.pop();
    }
    // Stopped before the signal, so a listener that asks for Span() gets the time of this
    // response.
    StopStopwatch();
    emit ResponseReceived(Uid(), batch);
}

std::ostream &operator<<(std::ostream &os, const QueryDevice &query)
{
    const QThread *thread = query.ThreadPtrForConnection();
    // Hex stays set on a stream, so std::dec restores decimal for whatever is printed next.
    os << query.PortName() << ": thread(" << std::hex << query.Uid() << std::dec
       << ") isRunning: " << ((thread != nullptr && thread->isRunning()) ? 1 : 0) << std::endl;
    return os;
}
