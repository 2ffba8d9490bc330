// SPDX-License-Identifier: GPL-3.0-or-later
#include "SerialSettings.h"

#include "Preferences.h"

#include <QFileInfo>
#include <QMetaEnum>

#include <sstream>

// Holds a serial port's line settings as a value that can be copied, compared, printed and
// announced by signal, although it is a QObject. ImportSettings builds on the assignment operator,
// which in turn relies on the copy constructor to fill its argument. The tables of possible values
// live in function-local statics that InitializeStatics can build ahead of use. The port queries
// merge what Qt reports with the extra ports from Preferences.
const SerialSettings SerialSettings::Invalid;

SerialSettings::SerialSettings(std::string portName, int baud, QSerialPort::DataBits dataBits,
                               QSerialPort::Parity parity, QSerialPort::StopBits stopBits,
                               QSerialPort::FlowControl flowControl)
    : QObject(nullptr), m_portName(std::move(portName)), m_baud(baud), m_dataBits(dataBits), m_parity(parity),
      m_stopBits(stopBits), m_flowControl(flowControl)
{}

// A QObject cannot be copied, so the base is built anew without a parent and the copy starts with
// no connections. The valid, open and status fields do come along.
SerialSettings::SerialSettings(const SerialSettings &other)
    : QObject(nullptr), m_portName(other.m_portName), m_baud(other.m_baud), m_dataBits(other.m_dataBits),
      m_parity(other.m_parity), m_stopBits(other.m_stopBits), m_flowControl(other.m_flowControl),
      m_valid(other.m_valid), m_open(other.m_open), m_status(other.m_status)
{}

// The argument is already a separate copy, so swapping with it makes self-assignment harmless, and
// the old values are destroyed with it.
SerialSettings &SerialSettings::operator=(SerialSettings other)
{
    // Fields only: the QObject identity (parent, connections) stays with this object.
    std::swap(m_portName, other.m_portName);
    std::swap(m_baud, other.m_baud);
    std::swap(m_dataBits, other.m_dataBits);
    std::swap(m_parity, other.m_parity);
    std::swap(m_stopBits, other.m_stopBits);
    std::swap(m_flowControl, other.m_flowControl);
    std::swap(m_valid, other.m_valid);
    std::swap(m_open, other.m_open);
    std::swap(m_status, other.m_status);
    return *this;
}

// The fields are replaced before the signal goes out, so a slot that reads this object sees the
// new values. Importing equal settings still emits.
void SerialSettings::ImportSettings(SerialSettings other)
{
    *this = other;
    // SIGNAL() matches by text: if the signal's signature changes and this one does not,
    // receivers() gives 0 and the emit is skipped.
    if (receivers(SIGNAL(SettingsChanged(SerialSettings))) > 0)
        emit SettingsChanged(*this);
}

// m_status is left out, so two objects that differ only in status are equal.
bool SerialSettings::operator==(const SerialSettings &other) const
{
    return m_portName == other.m_portName && m_baud == other.m_baud && m_dataBits == other.m_dataBits &&
           m_stopBits == other.m_stopBits && m_parity == other.m_parity && m_flowControl == other.m_flowControl &&
           m_valid == other.m_valid && m_open == other.m_open;
}

// Enums are printed as their numbers: ttyS0 at 9600 baud with 8 data bits, no parity, one stop bit
// and no flow control gives "ttyS0: (9600,8,0,1,0)".
std::string SerialSettings::ToString() const
{
    std::ostringstream os;
    os << m_portName << ": (" << m_baud << "," << int(m_dataBits) << "," << int(m_parity) << "," << int(m_stopBits)
       << "," << int(m_flowControl) << ")";
    return os.str();
}

std::ostream &operator<<(std::ostream &os, const SerialSettings &settings)
{
    // valueToKey returns null for a value the enum does not name, and a null char pointer must not
    // be streamed, hence the "?" below.
    const char *flow = QMetaEnum::fromType<QSerialPort::FlowControl>().valueToKey(settings.FlowControl());
    os << settings.PortName() << ": (" << settings.Baud() << "," << int(settings.DataBits()) << ","
       << int(settings.Parity()) << "," << int(settings.StopBits()) << "," << (flow ? flow : "?") << ")"
       << " Open: " << (settings.Open() ? 1 : 0);
    return os;
}

// The table is built on the first call and shared by reference afterwards; the language makes that
// first initialisation thread-safe.
const SerialSettings::BaudRateList &SerialSettings::possibleBaudRates()
{
    static const BaudRateList list = {
        {"1200", QSerialPort::Baud1200},   {"2400", QSerialPort::Baud2400},     {"4800", QSerialPort::Baud4800},
        {"9600", QSerialPort::Baud9600},   {"19200", QSerialPort::Baud19200},   {"38400", QSerialPort::Baud38400},
        {"57600", QSerialPort::Baud57600}, {"115200", QSerialPort::Baud115200},
    };
    return list;
}

const SerialSettings::DataBitsList &SerialSettings::possibleDataBits()
{
    static const DataBitsList list = {
        {"5", QSerialPort::Data5},
        {"6", QSerialPort::Data6},
        {"7", QSerialPort::Data7},
        {"8", QSerialPort::Data8},
    };
    return list;
}

const SerialSettings::ParityList &SerialSettings::possibleParity()
{
    static const ParityList list = {
        {"No Parity", QSerialPort::NoParity}, {"Even", QSerialPort::EvenParity},   {"Odd", QSerialPort::OddParity},
        {"Mark", QSerialPort::MarkParity},    {"Space", QSerialPort::SpaceParity},
    };
    return list;
}

// The enum's number is not always the label: OneAndHalfStop is 3, so "1.5" must be mapped through
// this table.
const SerialSettings::StopBitsList &SerialSettings::possibleStopBits()
{
    static const StopBitsList list = {
        {"1", QSerialPort::OneStop},
        {"1.5", QSerialPort::OneAndHalfStop},
        {"2", QSerialPort::TwoStop},
    };
    return list;
}

const SerialSettings::FlowControlList &SerialSettings::possibleFlowControl()
{
    static const FlowControlList list = {
        {"None", QSerialPort::NoFlowControl},
        {"RTS/CTS", QSerialPort::HardwareControl},
        {"XON/XOFF", QSerialPort::SoftwareControl},
    };
    return list;
}

// The results are dropped; the calls only force each static table into existence.
void SerialSettings::InitializeStatics()
{
    possibleBaudRates();
    possibleDataBits();
    possibleParity();
    possibleStopBits();
    possibleFlowControl();
}

// Returns by value, so a caller may change its list without touching the shared table.
SerialSettings::BaudRateList SerialSettings::PossibleBaudRates()
{
    return possibleBaudRates();
}
SerialSettings::DataBitsList SerialSettings::PossibleDataBits()
{
    return possibleDataBits();
}
SerialSettings::ParityList SerialSettings::PossibleParity()
{
    return possibleParity();
}
SerialSettings::StopBitsList SerialSettings::PossibleStopBits()
{
    return possibleStopBits();
}
SerialSettings::FlowControlList SerialSettings::PossibleFlowControl()
{
    return possibleFlowControl();
}

// System ports come first, then the extra ones in their own order. The contains test runs against
// the growing list, so an extra port entered twice appears once.
QList<QString> SerialSettings::AvailableSerialPorts()
{
    QList<QString> names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << info.portName();
    // QFileInfo::exists follows symlinks, so a link to a vanished pty is left out.
    for (const QString &path : Preferences::Instance().ExtraPorts())
        if (!names.contains(path) && QFileInfo::exists(path))
            names << path;
    return names;
}

QList<QSerialPortInfo> SerialSettings::AvailableSerialPortsInfo()
{
    return QSerialPortInfo::availablePorts();
}

bool SerialSettings::IsPortAvailable(QString name)
{
    // An extra port that is there is in the list whatever the system reports; asking only
    // the file spares the listing of every port, tens of milliseconds each time a write
    // starts (sixteen at once add up on the user-interface thread).
    if (Preferences::Instance().ExtraPorts().contains(name) && QFileInfo::exists(name))
        return true;
    // An extra port whose file is gone also ends up here and still counts as available if the
    // system reports that name.
    return AvailableSerialPorts().contains(name);
}
