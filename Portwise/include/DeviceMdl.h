// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "CommandSet.h"
#include "DataElement.h"
#include "MemoryLogger.h"
#include "PortManager.h"
#include "SerialSettings.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <atomic>
#include <mutex>
#include <queue>
#include <string>

class QAction;
class QTimer;

enum class ModelState {
    msIdle = 0,
    msSending = 1,
    msReceiving = 2,
};

// Command engine for one radio on one port: sends the commands of a batch list one
// at a time, judges each reply against the expected bytes, times out silent radios
// and reports each finished batch once. Owned by its query; lives on the query's
// worker thread and owns the port manager that drives the port.
class PORTWISE_EXPORT DeviceMdl : public QObject, public virtual MemoryLogger
{
    Q_OBJECT

public:
    DeviceMdl(int uid, std::string file, int line);
    ~DeviceMdl() override;

    QString DeviceName() const { return m_deviceName; }
    void DeviceName(QString name) { m_deviceName = std::move(name); }
    unsigned AirDelay() const { return m_airDelay; }
    void AirDelay(unsigned ms) { m_airDelay = ms; }
    unsigned RadioDelay() const { return m_radioDelay; }
    void RadioDelay(unsigned ms) { m_radioDelay = ms; }
    int Uid() const { return m_uid; }
    // After a wrong reply: the line must be quiet this long (plus ten byte times) before
    // the reply is reported, and no longer than the maximum is waited for that.
    static constexpr int quietGapMs = 20;
    static constexpr int quietWaitMaxMs = 1000;
    // Response time allowed for `chars` characters at `baud`, plus both delays.
    static int TimeoutMilliseconds(int chars, int baud, unsigned radioDelay, unsigned airDelay);

    void InitiateAbort(std::queue<std::queue<CommandSet>> list);
    void SendBatch(std::queue<CommandSet> &batch);
    bool SendCommand(CommandSet command);

    void ChangeSerialSettings(const SerialSettings &s);
    void ChangeBaudRate(int baud);
    void ChangeBaudRateAndParity(int baud, bool parity);
    SerialSettings Settings() const;

    void Connect();
    void Disconnect();
    void Clear();
    void Close();
    bool CTS() const;
    bool DSR() const;
    void ElevatePriority();
    void ReducePriority();
    void IgnoreParityError(bool on);
    size_t NumberOfPendingSends() const;
    size_t NumberOfPendingResponses() const;
    bool IsCtsConnected();
    bool IsDsrConnected();
    ModelState DeviceState() const;
    QAction *RescanAction() const { return m_rescanAction; }

signals:
    void BatchCompleted(int uid, std::queue<CommandSet> completed);
    void PortStatus(int uid, SerialSettings settings);
    void ResponseReceived(QSerialPort::SerialPortError error, DataElement chunk);
    void StartTimer();
    void CTSChanged(bool state);
    void DSRChanged(bool state);
    void TraceChanged(bool on);

public slots:
    void SetBatchList(std::queue<std::queue<CommandSet>> list);
    void GotData(QSerialPort::SerialPortError error);
    void PortStatusSlot(bool success, SerialSettings settings, QSerialPort::SerialPortError error);
    virtual void ReceivedResponse(QSerialPort::SerialPortError error, DataElement chunk);
    void Timeout();
    void TimerStartSlot();
    void SerialSettingsChanged(SerialSettings settings);
    void CtsChanged(bool state);
    void DsrChanged(bool state);
    void Trace(bool on);
    void OnLogSentHexToggled(bool on);
    void OnLogReceiveHexToggled(bool on);
    void Dtr(bool on);
    void Rts(bool on);
    void ConnectionToggled(bool on);
    void RescanActionTriggered();

private:
    void SetState(ModelState state);
    void StopWaiting();
    void StopTimer();
    // A wrong reply is reported once the line has gone quiet: noise still coming in
    // would otherwise greet the next command, sent at once at the next setting.
    void BeginQuietWait();
    void QuietReached();
    void DropRepeatedReply();
    void LogEmptyQueue() const;
    std::string PortName() const;

    QString m_deviceName;
    QAction *m_rescanAction = nullptr;
    PortManager m_portManager;
    std::atomic<bool> m_trace{false};
    QTimer *m_timer = nullptr;
    SerialSettings m_settings;
    // The query reads and changes the settings from its own thread as well.
    mutable std::mutex m_settingsLock;
    CommandSet m_current;
    std::queue<CommandSet> m_pending;
    std::queue<CommandSet> m_completed;
    std::queue<std::queue<CommandSet>> m_batchList;
    QSerialPort::SerialPortError m_lastPortError = QSerialPort::NoError;
    int m_uid = 0;
    int m_timeout = 0;
    std::atomic<ModelState> m_state{ModelState::msIdle};
    mutable std::mutex m_stateLock;
    unsigned m_airDelay = 850;
    unsigned m_radioDelay = 400;
    float m_timeoutFactor = 2.0f;
    // A timer or reply that outlives its command must not finish the next one.
    std::atomic<bool> m_awaiting{false};
    // The reply of the last command that matched, to recognise it said twice.
    std::vector<char> m_lastReply;
    QTimer *m_quietTimer = nullptr;
    bool m_quietWait = false;
    qint64 m_quietSince = 0;
};
