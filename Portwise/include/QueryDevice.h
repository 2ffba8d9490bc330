// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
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
    struct Stopwatch
    {
        bool running = false;
        int64_t startTicks = 0; // 100-nanosecond ticks
        int64_t endTicks = 0;
        int32_t timeSpan = 0; // microseconds, set by the last stop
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
    bool IssueCommand(std::queue<std::queue<CommandSet>> list);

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
    // After a hard reset: the radio is looked for at `settings` first, once its start-up
    // is over and for a while after, then at every other rate and parity of the search,
    // round and round until it answers or its caller gives up.
    void SMBeginRefind(const SerialSettings &settings);
    bool Refinding() const { return m_refinding; }
    // No answer (or a wrong one) to a ping while re-finding: the same settings again
    // within the start-up window, else the next ones.
    void SMRefindNoAnswer();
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

    // A radio restarting after a hard reset hears nothing for a while: the first ping
    // waits this long after the reset, and the new settings are tried again and again
    // until this much time has passed since the reset, before any other setting.
    static constexpr int startupWaitMs = 300;
    static constexpr int newSettingsWindowMs = 3000;

signals:
    void DeviceContacted(int uid, SerialSettings settings);
    void DeviceLost(int uid, SerialSettings settings);
    void DeviceFound(int uid, std::string port, std::ostringstream &deviceIdentity, std::chrono::milliseconds span);
    void DeviceNotFound(int uid, std::string port, std::ostringstream &deviceLbl, std::ostringstream &tooltip,
                        std::chrono::milliseconds timeSpan);
    void DeviceReset(int uid, std::string port);
    void DeviceReset(int uid, std::string port, std::ostringstream &deviceLbl, std::ostringstream &tooltip,
                     std::chrono::milliseconds timeSpan);
    void PortStatusSignal(int uid, const SerialSettings &settings);
    void DeviceError(int uid, const SerialSettings &settings);
    void CtsChanged(int uid, bool state);
    void DsrChanged(int uid, bool state);
    void ResponseReceived(int uid, std::queue<CommandSet> batch);
    void IssueCommandSignal(std::queue<std::queue<CommandSet>> batch);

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
    void SendBatchList(std::queue<std::queue<CommandSet>> list);
    bool GiveUpOnBaud(std::queue<CommandSet> &batch, bool fromReset);
    // Puts the port at the re-find's current setting, or pings when it is there already.
    void ApplyRefindSetting();
    void PingWhenStarted();
    void EndRefind();
    // Remembered line settings: tried first on a new search, then left out of the walk.
    void StartWithRemembered(const std::string &port);
    void DropRemembered();
    void RememberFoundSettings();
    void TraceCommand(const CommandSet &command, int line) const;
    void LogProcessing(const MirelEvent &event, int line) const;
    void LogEmptyBatch(int line) const;
    // What a ping or a hard reset batch showed: contact, a clean exit, a reset sent.
    struct ResetWalk
    {
        bool contact = false;
        bool exited = false;
        bool reset = false;
    };
    // Walks such a batch, telling the search of each reset (a lone "EnterAT" means the
    // radio restarted under us; a "HardReset" answered means it restarts now).
    ResetWalk WalkResetBatch(std::queue<CommandSet> batch);

    QThread *m_thread = nullptr;
    DeviceMdl *m_engine = nullptr;
    std::queue<int> m_baudList;
    bool m_parityPass = false;
    LineSettingsMemory::Entry m_remembered;
    bool m_onRemembered = false;
    // The last reply of the current walk that came back but did not match.
    std::string m_lastMismatch;
    Device *m_device = nullptr;
    SerialSettings *m_foundSettings = nullptr;
    mutable std::mutex m_foundLock;
    uint32_t m_loopbackRunCount = 5;
    struct LineSetting
    {
        int baud = 0;
        bool mark = false;
    };
    // The settings a re-find still has to try, the current one first.
    std::deque<LineSetting> m_refind;
    LineSetting m_refindFirst;
    bool m_refinding = false;
    std::chrono::steady_clock::time_point m_resetAt{};
    QTimer *m_startupTimer = nullptr;
    // Mirrors the engine's trace flag, which the engine does not expose.
    bool m_trace = false;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const QueryDevice &query);
