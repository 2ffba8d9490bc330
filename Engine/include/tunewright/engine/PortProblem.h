// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSerialPort>
#include <QString>

#include <string>

class Device;

// Says, in words a technician can act on, why a port cannot be searched: a path that is
// no serial device, or the error a port reported. The one translation used by the
// finder's cards and by portwise. Stateless.
class PortProblem
{
public:
    // A relative path with a slash ("./sim/bench1", "sim/bench1") becomes its absolute path
    // from the working directory; a bare name ("ttyUSB0") is left for the serial layer to
    // look up under /dev, never taken from the working directory; absolute paths stay.
    static QString ResolvePath(const QString &name);

    // Whether `port` (a path, or a bare name under /dev) is there at all.
    static bool Exists(const QString &port);

    // Whether a port name names a port: not the name of settings made without one.
    static bool IsSet(const std::string &portName);
    // Whether a radio can be reached: it exists and its settings name a port (a profile's do not).
    static bool HasPort(const Device *radio);

    // Why `port` is not a serial device (a folder, a plain file, a console terminal), or
    // empty when it may be one. Looks at the file only; nothing is opened.
    static QString Refusal(const QString &port);

    // The text for an error `port` reported; empty for NoError.
    static QString Describe(const QString &port, QSerialPort::SerialPortError error);

    // Whether `error` on `port` means this user may not open it (rather than a port held
    // by another program, which the serial layer reports the same way).
    static bool LacksPermission(const QString &port, QSerialPort::SerialPortError error);
    // The text for a port this user may not open, with the command that mends it.
    static QString NoPermission(const QString &port);
    // The command that lets the user open serial ports (after logging in again).
    static QString PermissionCommand();
    // The command for a page, kept on one line.
    static QString PermissionCommandHtml();

    // The text for a port on which the search ended without an answer.
    static QString NoAnswer();
};
