// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class MirelDevice;
class SerialSettings;

// Describes a radio for people (aligned text) and for scripts (JSON objects with
// fixed keys). Stateless; the device is only read.
class RadioReport
{
public:
    // Text from a radio or a profile, trimmed, as JSON carries it.
    static QString Raw(const std::string &text);
    // The same for a terminal: printable ASCII as it is, every other byte (and the
    // backslash) as \xNN, so no escape sequence reaches the terminal.
    static QString Shown(const std::string &text);
    // Twelve lower-case hex digits (no separators).
    static QString Mac(const std::vector<char> &bytes);
    // "client", "server" or "peer".
    static QString Role(const MirelDevice &device);
    // "115200 8N1", "9600 8M1": the line settings a radio answered under.
    static QString Line(const SerialSettings &settings);
    static bool MarkParity(const SerialSettings &settings);

    // One radio of a scan: port, family, identity, mac, baud, parity, firmware, role, line.
    static QJsonObject ScanEntry(const QString &port, MirelDevice &device, const SerialSettings &found);
    // One row of the scan table and its header; the port column is `portWidth` characters,
    // as wide as the longest port listed (at least 20), so every column lines up.
    static QString ScanLine(const QString &port, MirelDevice &device, const SerialSettings &found, int portWidth);
    static QString ScanHeader(int portWidth);

    // Every parameter of a radio or profile.
    static QJsonObject Parameters(MirelDevice &device);
    static QStringList ParametersText(MirelDevice &device);
};
