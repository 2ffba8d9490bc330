// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "DataElement.h"
#include "KeyMask.h"
#include "SerialSettings.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSerialPort>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class ReadinessWait;

enum class tagSendStatus {
    ssQueued = 0,
    ssPortNotOpen = 1,
};

enum class ChangeSettingsStatus {
    csRequested = 0,      // stored for the port thread
    csInvalid = 1,        // refused: the settings are not valid
    csAlreadyPending = 2, // dropped: another request waits
};

// Owns one serial port and drives it from its own polling thread (no event loop):
// opens, reconfigures and closes it, writes queued messages, hands received bytes
// over as chunks and feeds the traffic log. Owned by its command engine (DeviceMdl);
// clients reach the port only through the request fields and the two queues.
class PORTWISE_EXPORT PortManager : public QThread
{
    Q_OBJECT

public:
    enum class tagCommand {
        cmdOpen = 0,
        cmdClose = 1,
        cmdCloseOnError = 2,
        cmdReopen = 3,
        cmdNothing = 4,
    };

    explicit PortManager(std::string portName);
    PortManager();
    ~PortManager() override;

    // Client side: callable from any thread but the port thread.
    ChangeSettingsStatus ChangeSettings(SerialSettings s);
    void Open();
    void Close();
    void Abort();
    tagSendStatus ClientSendingData(std::vector<char> bytes);
    tagSendStatus ClientSendingData(DataElement element);
    // A command whose reply starts with `replyStart` (0-255): what is already received
    // when it goes out, and what arrives before its last byte can have crossed the line
    // (the tail of an earlier exchange), is dropped up to the first byte that may
    // begin the reply.
    tagSendStatus ClientSendingData(std::vector<char> bytes, int replyStart);
    // Queues without the thread running; refused while it runs.
    unsigned Write(std::vector<char> bytes);
    DataElement GetCurrentData();
    size_t NumberOfPendingSends() const;
    size_t NumberOfPendingResponses() const;
    void ClearSends();
    void ClearResponses();
    void DTR(bool on);
    void RTS(bool on);
    // Last line state the port thread saw; false before the port was polled.
    bool CtsState() const;
    bool DsrState() const;
    void ElevatePriority();
    void ReducePriority();

    void Trace(bool on) { m_trace = on; }
    bool Trace() const { return m_trace; }
    void SendLogInHex(bool on);
    bool SendLogInHex() const { return m_sendInHex; }
    void ReceiveLogInHex(bool on);
    bool ReceiveLogInHex() const { return m_receiveInHex; }
    void IgnoreParityError(bool on) { m_ignoreParityErrors = on; }
    void ResetDebugSum();
    SerialSettings Settings() const;
    // Base pause of the polling loop in microseconds, for the rate last applied.
    int MinimumPause() const { return m_minimumPause; }

    void StartHighResTimer();
    void EndHighResTimer();

    static constexpr unsigned halfSize = 1024;

signals:
    void NewData(QSerialPort::SerialPortError status);
    void PortStatus(bool success, SerialSettings settings, QSerialPort::SerialPortError error);
    void CtsChanged(bool state);
    void DsrChanged(bool state);

public slots:
    void ErrorHandler(QSerialPort::SerialPortError e);
    void ReadPortData();

protected:
    void run() override;

private:
    static constexpr int pinDtr = QSerialPort::DataTerminalReadySignal; // 4
    static constexpr int pinDsr = QSerialPort::DataSetReadySignal;      // 16
    static constexpr int pinRts = QSerialPort::RequestToSendSignal;     // 64
    static constexpr int pinCts = QSerialPort::ClearToSendSignal;       // 128

    bool ApplyPendingSettings();
    void CreatePort();
    bool Configure(const SerialSettings &s);
    bool Open(bool open, SerialSettings &s);
    int WriteOne();
    void Read();
    void FlushReceiveBlock();
    void UpdatePinout();
    void Pause(int microseconds);
    // Waits at most `microseconds` for bytes on the open port, a client request or quit.
    void WaitForData(int microseconds);
    // Ends the port thread's current wait; any thread.
    void WakeThread();
    void SetPortOpenMirror();
    // The port whose traffic log gets this thread's blocks (port thread only).
    std::string TrafficName() const;
    bool QuitRequested() const;
    tagCommand Command() const;
    void Command(tagCommand command);
    void FinishCommand(tagCommand done);
    std::string PortLabel() const;
    std::string ClosingName() const;
    std::string PortReadBack() const;

    QSerialPort *m_port = nullptr;
    SerialSettings m_settings;
    std::unique_ptr<SerialSettings> m_pending;
    mutable QMutex m_stateLock;
    mutable QMutex m_responseLock;
    mutable QMutex m_sendLock;
    struct Outgoing
    {
        DataElement data;
        int replyStart = -1; // -1: no reply expected to start with a known byte
    };
    std::deque<Outgoing> m_sendQueue;
    // Until this moment (m_clock, ns) received bytes unlike m_earlyReplyStart are not the reply.
    qint64 m_earlyUntil = 0;
    int m_earlyReplyStart = -1;
    std::deque<DataElement> m_responseQueue;
    bool m_quit = false;
    tagCommand m_command = tagCommand::cmdNothing;
    std::atomic<bool> m_sendInHex{false};
    std::atomic<bool> m_receiveInHex{false};
    int m_lineMask = 0;
    std::atomic<int> m_minimumPause{500000};
    int m_readCeiling = 512;
    std::atomic<bool> m_trace{false};
    char m_halves[2][halfSize] = {};
    unsigned m_fill = 0;
    unsigned m_room = halfSize;
    char *m_half = m_halves[0];
    // Which received bytes of each half are key bytes (shown as "**" in the traffic log).
    bool m_hiddenHalves[2][halfSize] = {};
    KeyMask m_keyMask;
    unsigned long m_bytesRead = 0;
    unsigned long m_bytesLogged = 0;
    unsigned long m_blocksLogged = 0;
    std::atomic<long long> m_debugSum{0};
    std::atomic<bool> m_ignoreParityErrors{false};
    int m_idleCountdown = 3;
    long long m_timerStart = 0;
    long long m_timerEnd = 0;
    long long m_timeSpan = 0;

    // Written only by the port thread, read by clients and by ErrorHandler, which
    // runs in the owner's thread and must not touch the port object itself.
    std::atomic<bool> m_portExists{false};
    std::atomic<bool> m_portOpen{false};
    std::atomic<int> m_portError{QSerialPort::NoError};
    QWaitCondition m_wake;
    std::unique_ptr<ReadinessWait> m_ready;
    // Off for one wait after the port woke the thread without any bytes (a hang-up
    // keeps the line readable), so such a line is polled, not spun on.
    bool m_watchPort = true;
    // The port has no modem lines to poll (until it is opened again).
    bool m_linesUnsupported = false;
    int m_emptyPasses = 0;
    QElapsedTimer m_clock;

    friend PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const PortManager &manager);
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const PortManager &manager);
