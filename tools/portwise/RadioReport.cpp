// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioReport.h"

#include "MirelDevice.h"
#include "SerialSettings.h"

#include <QJsonValue>

namespace {
// Turns the values held by a radio into words, table rows and JSON. Small helpers translate single
// stored values, and the public functions combine them into a scan entry, a scan table row or the
// full parameter list. Device text takes one of two paths: JSON gets it from Raw, terminal output
// from Shown, which builds on Raw. The scan functions also take the line settings the radio
// answered under, which are separate from the settings stored in the device.
QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString Power(unsigned power)
{
    // Only the low byte is compared, so a sign-extended value such as 0xFFFFFF50 still reads as
    // "full".
    switch (power & 0xFFu) {
    case 0x50:
        return QStringLiteral("full");
    case 0x0A:
        return QStringLiteral("half");
    case 0x07:
        return QStringLiteral("quarter");
    case 0x01:
        return QStringLiteral("low");
    default:
        // An unlisted level keeps its value visible, padded to two hex digits: 3 gives "unknown
        // (0x03)".
        return QStringLiteral("unknown (0x%1)").arg(power & 0xFFu, 2, 16, QLatin1Char('0'));
    }
}

// The retry counts are stored as signed bytes.
int SignedByte(unsigned value)
{
    // The mask drops the upper bits before the byte is read as signed: 0x05 stays 5, 0xFF becomes
    // -1 and 0x80 becomes -128.
    return static_cast<int>(static_cast<signed char>(value & 0xFFu));
}
} // namespace

QString RadioReport::Raw(const std::string &text)
{
    // Latin-1 maps each byte to the code point of the same value, so no byte fails to decode and
    // Shown can turn the text back into bytes. Passing the size keeps an embedded zero byte from
    // ending the text early.
    return QString::fromLatin1(text.data(), static_cast<int>(text.size())).trimmed();
}

QString RadioReport::Shown(const std::string &text)
{
    const QByteArray bytes = Raw(text).toLatin1();
    QString shown;
    shown.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative; as unsigned they compare and
        // print as 0x80 to 0xFF.
        const unsigned char b = static_cast<unsigned char>(c);
        // The backslash is escaped too, so an escape in the output can't be confused with literal
        // text: ESC prints as \x1b, a real backslash as \x5c.
        if (b >= 0x20 && b < 0x7F && b != '\\')
            shown += QLatin1Char(c);
        else
            shown += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return shown;
}

QString RadioReport::Mac(const std::vector<char> &bytes)
{
    // Each byte gives two digits, so the length follows the vector: six bytes make twelve digits,
    // an empty vector an empty string.
    return QString::fromLatin1(QByteArray(bytes.data(), static_cast<int>(bytes.size())).toHex());
}

QString RadioReport::Role(const MirelDevice &device)
{
    // Peer is tested first because Mode only separates client from server; a peer is reported as
    // such whatever its mode.
    if (device.CheckIfPeer())
        return QStringLiteral("peer");
    return device.Mode() ? QStringLiteral("client") : QStringLiteral("server");
}

bool RadioReport::MarkParity(const SerialSettings &settings)
{
    return settings.Parity() == QSerialPort::MarkParity;
}

QString RadioReport::Line(const SerialSettings &settings)
{
    // 'N' also covers any parity value the switch does not name.
    QChar parity = 'N';
    switch (settings.Parity()) {
    case QSerialPort::MarkParity:
        parity = 'M';
        break;
    case QSerialPort::SpaceParity:
        parity = 'S';
        break;
    case QSerialPort::EvenParity:
        parity = 'E';
        break;
    case QSerialPort::OddParity:
        parity = 'O';
        break;
    default:
        break;
    }
    const int stop = settings.StopBits() == QSerialPort::TwoStop ? 2 : 1;
    // The data bits enumerators equal their bit counts, so the cast prints the digit itself.
    return QStringLiteral("%1 %2%3%4")
        .arg(settings.Baud())
        .arg(static_cast<int>(settings.DataBits()))
        .arg(parity)
        .arg(stop);
}

// "baud", "parity" and "line" come from the settings the radio answered under, while "baud_rate"
// is the rate stored in the device, so the two can differ. In Parameters, "parity" is the stored
// setting instead.
QJsonObject RadioReport::ScanEntry(const QString &port, MirelDevice &device, const SerialSettings &found)
{
    QJsonObject o;
    o["port"] = port;
    o["family"] = Raw(device.Family());
    o["identity"] = Raw(device.Identity());
    o["mac"] = Mac(device.MacAddress());
    o["baud"] = found.Baud();
    o["parity"] = MarkParity(found);
    o["firmware"] = Raw(device.Firmware());
    o["role"] = Role(device);
    o["baud_rate"] = Raw(device.BaudRate());
    o["line"] = Line(found);
    return o;
}

// Negative widths align left. The widths must stay equal to those in ScanLine or the titles drift
// from their columns; the last column needs no padding.
QString RadioReport::ScanHeader(int portWidth)
{
    return QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8")
               .arg("PORT", -portWidth)
               .arg("FAMILY", -7)
               .arg("IDENTITY", -20)
               .arg("MAC", -12)
               .arg("BAUD", -6)
               .arg("PARITY", -6)
               .arg("FIRMWARE", -8)
               .arg("ROLE", -6) +
           QStringLiteral("  ANSWERED AT");
}

// Widths pad but never cut, so an identity longer than 20 characters pushes the rest of its row to
// the right. PARITY shows the stored setting; the line the radio answered under is in the last
// column.
QString RadioReport::ScanLine(const QString &port, MirelDevice &device, const SerialSettings &found, int portWidth)
{
    return QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9")
        .arg(port, -portWidth)
        .arg(Shown(device.Family()), -7)
        .arg(Shown(device.Identity()), -20)
        .arg(Mac(device.MacAddress()), -12)
        .arg(Shown(device.BaudRate()), -6)
        .arg(OnOff(device.ParityMode()), -6)
        .arg(Shown(device.Firmware()), -8)
        .arg(Role(device), -6)
        .arg(Line(found));
}

QJsonObject RadioReport::Parameters(MirelDevice &device)
{
    QJsonObject o;
    o["family"] = Raw(device.Family());
    o["model"] = Raw(device.Model());
    o["identity"] = Raw(device.Identity());
    o["firmware"] = Raw(device.Firmware());
    o["mac"] = Mac(device.MacAddress());
    o["baud_rate"] = Raw(device.BaudRate());
    // QJsonValue has no unsigned constructor, so unsigned numbers are cast to int to keep the
    // conversion unambiguous.
    o["system_id"] = static_cast<int>(device.SystemId());
    o["channel"] = static_cast<int>(device.RfChannel());
    o["channel_first"] = static_cast<int>(device.RfChannelOffset());
    o["channel_count"] = static_cast<int>(device.RfChannelRange());
    o["parity"] = device.ParityMode();
    o["broadcast"] = device.Broadcast();
    o["auto_destination"] = device.AutoDestination();
    o["destination"] = Mac(device.DestinationAddress());
    o["role"] = Role(device);
    o["power"] = Power(device.RfPower());
    o["retries"] = SignedByte(device.TransmitRetries());
    o["broadcast_attempts"] = SignedByte(device.BroadcastAttempts());
    o["modem_mode"] = device.ModemMode();
    o["setup_script"] = static_cast<int>(device.DeviceSetupScript());
    return o;
}

QStringList RadioReport::ParametersText(MirelDevice &device)
{
    const unsigned first = device.RfChannelOffset();
    const unsigned count = device.RfChannelRange();
    QStringList lines;
    // The longest label, "Broadcast attempts", takes exactly 19 characters with its colon; a
    // longer one would push its value out of line.
    auto add = [&lines](const char *label, const QString &value) {
        lines << QStringLiteral("%1 %2").arg(QLatin1String(label) + QLatin1Char(':'), -19).arg(value);
    };
    add("Family", Shown(device.Family()));
    add("Identity", Shown(device.Identity()));
    add("Firmware", Shown(device.Firmware()));
    add("MAC address", Mac(device.MacAddress()));
    add("Role", Role(device));
    add("Baud rate", Shown(device.BaudRate()));
    add("Parity", OnOff(device.ParityMode()));
    add("System id", QString::number(device.SystemId()));
    // The range is inclusive, hence the minus one: a first channel of 16 and a count of 48 show as
    // 16-63.
    add("Channel", QStringLiteral("%1 (radio offers %2-%3)").arg(device.RfChannel()).arg(first).arg(first + count - 1));
    add("Broadcast", OnOff(device.Broadcast()));
    add("Auto destination", OnOff(device.AutoDestination()));
    add("Destination", Mac(device.DestinationAddress()));
    add("Power", Power(device.RfPower()));
    add("Retries", QString::number(SignedByte(device.TransmitRetries())));
    add("Broadcast attempts", QString::number(SignedByte(device.BroadcastAttempts())));
    add("Modem mode", OnOff(device.ModemMode()));
    add("Setup script", QString::number(device.DeviceSetupScript()));
    return lines;
}
