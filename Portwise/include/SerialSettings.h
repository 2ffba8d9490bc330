// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QString>

#include <list>
#include <ostream>
#include <string>
#include <utility>

// One serial port with its line settings and a snapshot of its condition (open,
// last error). A copyable value passed between the GUI, query and port threads;
// each copy belongs to whoever holds it. Also offers the value lists the UI shows.
class PORTWISE_EXPORT SerialSettings : public QObject
{
    Q_OBJECT

public:
    using BaudRateList = std::list<std::pair<QString, QSerialPort::BaudRate>>;
    using DataBitsList = std::list<std::pair<QString, QSerialPort::DataBits>>;
    using ParityList = std::list<std::pair<QString, QSerialPort::Parity>>;
    using StopBitsList = std::list<std::pair<QString, QSerialPort::StopBits>>;
    using FlowControlList = std::list<std::pair<QString, QSerialPort::FlowControl>>;

    // The port name of settings that name no port.
    static constexpr const char *unsetPort = "NotSet";

    SerialSettings(std::string portName = unsetPort, int baud = 115200,
                   QSerialPort::DataBits dataBits = QSerialPort::Data8,
                   QSerialPort::Parity parity = QSerialPort::NoParity,
                   QSerialPort::StopBits stopBits = QSerialPort::OneStop,
                   QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl);
    SerialSettings(const SerialSettings &other);
    SerialSettings &operator=(SerialSettings other);
    ~SerialSettings() override = default;

    std::string PortName() const { return m_portName; }
    int Baud() const { return m_baud; }
    QSerialPort::DataBits DataBits() const { return m_dataBits; }
    QSerialPort::Parity Parity() const { return m_parity; }
    QSerialPort::StopBits StopBits() const { return m_stopBits; }
    QSerialPort::FlowControl FlowControl() const { return m_flowControl; }
    bool Valid() const { return m_valid; }
    bool Open() const { return m_open; }
    QSerialPort::SerialPortError Status() const { return m_status; }

    void Open(bool open) { m_open = open; }
    void Parity(QSerialPort::Parity parity) { m_parity = parity; }
    void Status(QSerialPort::SerialPortError status) { m_status = status; }

    // Takes every field of `other` and announces the change to connected receivers.
    void ImportSettings(SerialSettings other);

    // Status is a snapshot and takes no part in the comparison.
    bool operator==(const SerialSettings &other) const;
    bool operator!=(const SerialSettings &other) const { return !(*this == other); }

    // "COM3: (9600,8,0,1,0)"
    std::string ToString() const;

    static BaudRateList PossibleBaudRates();
    static DataBitsList PossibleDataBits();
    static ParityList PossibleParity();
    static StopBitsList PossibleStopBits();
    static FlowControlList PossibleFlowControl();

    // The ports the system reports, then the configured extra device paths that
    // exist right now, in their configured order, each name once.
    static QList<QString> AvailableSerialPorts();
    static QList<QSerialPortInfo> AvailableSerialPortsInfo();
    static bool IsPortAvailable(QString name);

    static const SerialSettings Invalid;

signals:
    void SettingsChanged(const SerialSettings &settings);

private:
    // Function-local statics: filled once, safely, on the first request from any thread.
    static const BaudRateList &possibleBaudRates();
    static const DataBitsList &possibleDataBits();
    static const ParityList &possibleParity();
    static const StopBitsList &possibleStopBits();
    static const FlowControlList &possibleFlowControl();
    static void InitializeStatics();

    std::string m_portName = unsetPort;
    int m_baud = 115200;
    QSerialPort::DataBits m_dataBits = QSerialPort::Data8;
    QSerialPort::Parity m_parity = QSerialPort::NoParity;
    QSerialPort::StopBits m_stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl m_flowControl = QSerialPort::NoFlowControl;
    bool m_valid = true;
    bool m_open = false;
    QSerialPort::SerialPortError m_status = QSerialPort::NoError;
};

// "COM4: (9600,8,0,1,HardwareControl) Open: 1"
PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const SerialSettings &settings);

Q_DECLARE_METATYPE(SerialSettings)
