#pragma once

#include "portwise_export.h"

#include "CommandSet.h"
#include "LineSettingsMemory.h"
#include "MemoryLogger.h"
#include "MirelEvent.h"
#include "MirelInterface.h"
#include "SerialSettings.h"

#include <QObject>
#include <QThread>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

class Device;
class DeviceMdl;

// Searches one serial port for a radio and afterwards carries the pages'
// commands to it. Owns a worker thread with the command engine on it, a
// placeholder radio that receives the image read off the air, and the query
// state machine. Lives on the thread that creates it; the search manager owns it.
class PORTWISE_EXPORT QueryDevice : public QObject, public MirelInterface, public virtual MemoryLogger
{
    Q_OBJECT

public:
    // Measures a search; public so that the creator can start it.
    struct Stopwatch {
        bool running = false;
        int64_t startTicks = 0; // 100-nanosecond ticks
        int64_t endTicks = 0;
        int32_t timeSpan = 0;   // microseconds, set by the last stop
    };

    QueryDevice(std::string file, int line);
    ~QueryDevice() override;

    QThread *ThreadPtrForConnection() const { return m_thread; }
    int Uid() const;

    void Connect();
    void Disconnect();

    void StartQueryDevice();
    void ElevatePriority();
    void ReducePriority();

    // Aims the search at a port: the first baud of the list, 8N1, no flow control.
    void ChangeSettings(std::string portName);
    void ChangeSettings(const SerialSettings &settings);
    SerialSettings DeviceSettings() const;
    std::string PortName() const;
    int Baud() const;
    SerialSettings FoundSettings() const;
    void FoundSettings(const SerialSettings &settings);
    // true: no air delay; false: 900 ms, for traffic that crosses the air.
    void SetRadioDelay(bool radio);
    void IgnoreParityError(bool ignore);
    bool CTS() const;
    bool DSR() const;
    bool Trace() const;
    void Trace(bool on);
    void Close();
    void Clear();

    void ResetBaudList();
    void ClearBaudList();
    void NextBaud();
    bool BaudListFinished() const;
    void SetBaud();
    bool ParityPass() const { return m_parityPass; }

    void Ident();
    void Ping();
    void Reset();
    void HardReset();
    void StartLoopback();
    void StopLoopback();
    void WriteRadioEE(bool quarters);
    // The pages' path to the radio: the engine receives the list on its own thread.
    bool IssueCommand(std::queue<std::queue<CommandSet> > list);

    // Queued processing: waits while the machine is busy with another event.
    void Activate(MirelEvent event);

    Device *DevicePtr() const { return m_device; }
    std::vector<char> MacAddress() const;
    unsigned LoopbackRunCount() const { return m_loopbackRunCount; }
    void LoopbackRunCount(unsigned count) { m_loopbackRunCount = count; }

    void StartStopwatch();
    void StopStopwatch();
    // The span of the last stop, as the signals carry it.
    std::chrono::milliseconds Span() const;

    // Operations of the state machine's actions; the bool ones give the event's condition.
    void SMAdvanceBaud();
    void SMAdvanceResetBaud();
    void SMPingDevice();
    bool SMSearchTimeout(std::queue<CommandSet> batch);
    bool SMResetTimeout(std::queue<CommandSet> batch);
    bool SMSearchUnexpected(std::queue<CommandSet> batch) { return SMResetTimeout(std::move(batch)); }
    bool SMCheckForInitialContact(std::queue<CommandSet> batch);
    bool SMReadRadio(std::queue<CommandSet> batch);
    bool SMCheckForPingResult(std::queue<CommandSet> batch);
    bool SMCheckForHardResetResult(std::queue<CommandSet> batch);
    bool SMCheckForResetSuccess(std::queue<CommandSet> batch);
    void PassThroughResponse(std::queue<CommandSet> batch);

    Stopwatch stopwatch;

signals:
    void DeviceContacted(int uid, SerialSettings settings);
    void DeviceLost(int uid, SerialSettings settings);
    void DeviceFound(int uid, std::string port, std::ostringstream &deviceIdentity,
                     std::chrono::milliseconds span);
    void DeviceNotFound(int uid, std::string port, std::ostringstream &deviceLbl,
                        std::ostringstream &tooltip, std::chrono::milliseconds timeSpan);
    void DeviceReset(int uid, std::string port);
    void DeviceReset(int uid, std::string port, std::ostringstream &deviceLbl,
                     std::ostringstream &tooltip, std::chrono::milliseconds timeSpan);
    void PortStatusSignal(int uid, const SerialSettings &settings);
    void DeviceError(int uid, const SerialSettings &settings);
    void CtsChanged(int uid, bool state);
    void DsrChanged(int uid, bool state);
    void ResponseReceived(int uid, std::queue<CommandSet> batch);
    void IssueCommandSignal(std::queue<std::queue<CommandSet> > batch);

public slots:
    // Immediate processing, bypassing the event queue.
    void SwitchState(MirelEvent event);
    void ProcessAction(int uid, const SerialSettings &settings);

private slots:
    void ProcessAction(int uid, std::queue<CommandSet> batch);
    void CtsChanged(bool state);
    void DsrChanged(bool state);

private:
    // Hands a batch list to the engine on its own thread.
    void SendBatchList(std::queue<std::queue<CommandSet> > list);
    bool GiveUpOnBaud(std::queue<CommandSet> &batch, bool fromReset);
    // Remembered line settings: tried first on a new search, then left out of the walk.
    void StartWithRemembered(const std::string &port);
    void DropRemembered();
    void RememberFoundSettings();
    void TraceCommand(const CommandSet &command, int line) const;
    void LogProcessing(const MirelEvent &event, int line) const;
    void LogEmptyBatch(int line) const;

    QThread *m_thread = nullptr;
    DeviceMdl *m_engine = nullptr;
    std::queue<int> m_baudList;
    bool m_parityPass = false;
    LineSettingsMemory::Entry m_remembered;
    bool m_onRemembered = false;
    Device *m_device = nullptr;
    SerialSettings *m_foundSettings = nullptr;
    mutable std::mutex m_foundLock;
    uint32_t m_loopbackRunCount = 5;
    // Mirrors the engine's trace flag, which the engine does not expose.
    bool m_trace = false;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const QueryDevice &query);
