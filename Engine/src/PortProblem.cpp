// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/PortProblem.h>

#include "Device.h"
#include "SerialSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QString DevicePath(const QString &port)
{
    return port.startsWith('/') ? port : QStringLiteral("/dev/") + port;
}

// Unix98 pseudo-terminal slaves use majors 136 to 143 and have no sysfs entry.
bool IsPseudoTerminal(unsigned major)
{
    return major >= 136 && major <= 143;
}

} // namespace

QString PortProblem::ResolvePath(const QString &name)
{
    // A bare device name ("ttyUSB0") means /dev, whatever lies in the working folder;
    // only a name with a slash is a path from there.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || !name.contains(QLatin1Char('/')))
        return name;
    return QDir::cleanPath(QDir::current().absoluteFilePath(name));
}

bool PortProblem::Exists(const QString &port)
{
    return QFileInfo::exists(DevicePath(port));
}

bool PortProblem::IsSet(const std::string &portName)
{
    return portName != SerialSettings::unsetPort;
}

bool PortProblem::HasPort(const Device *radio)
{
    return radio && IsSet(radio->SerialSets().PortName());
}

QString PortProblem::Refusal(const QString &port)
{
    const QByteArray path = QFile::encodeName(DevicePath(port));
    struct stat st
    {};
    // A missing port is reported by the open, with its own text.
    if (::stat(path.constData(), &st) != 0)
        return QString();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("Not a serial port: a folder");
    if (!S_ISCHR(st.st_mode))
        return QStringLiteral("Not a serial port: a plain file");
    const unsigned major = ::major(st.st_rdev);
    const unsigned minor = ::minor(st.st_rdev);
    if (IsPseudoTerminal(major))
        return QString();
    // sysfs names the driver class of a character device; without it nothing can be told.
    const QFileInfo node(QStringLiteral("/sys/dev/char/%1:%2").arg(major).arg(minor));
    if (!node.exists())
        return QString();
    const QString target = node.canonicalFilePath();
    if (!target.contains(QLatin1String("/tty/")))
        return QStringLiteral("Not a serial port");
    if (target.contains(QLatin1String("/devices/virtual/tty/")))
        return QStringLiteral("Not a serial port: a console terminal");
    return QString();
}

QString PortProblem::Describe(const QString &port, QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
        return QString();
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("Port not found — was the adapter unplugged?");
    case QSerialPort::PermissionError:
        return LacksPermission(port, error) ? NoPermission(port) : QStringLiteral("Port in use by another program");
    case QSerialPort::OpenError:
        return QStringLiteral("Port in use by another program");
    case QSerialPort::ResourceError:
        return QStringLiteral("Port stopped working — was the adapter unplugged?");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("Not a serial port");
    case QSerialPort::ParityError:
    case QSerialPort::FramingError:
    case QSerialPort::BreakConditionError:
        return QStringLiteral("Garbled data on the line — check the cable");
    case QSerialPort::TimeoutError:
        return QStringLiteral("No radio answered");
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        return QStringLiteral("The port failed to read or write — check the cable and the adapter");
    case QSerialPort::NotOpenError:
    case QSerialPort::UnknownError:
        break;
    }
    return QStringLiteral("The port reported an unexpected error");
}

bool PortProblem::LacksPermission(const QString &port, QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::PermissionError)
        return false;
    // The serial layer reports a port locked or held by another program as a
    // permission error too; the file's access rights tell the two apart.
    const QByteArray path = QFile::encodeName(DevicePath(port));
    return ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

QString PortProblem::NoPermission(const QString &port)
{
    return QStringLiteral("No permission to open %1 — add your user to the 'dialout' group (%2) and log in again")
        .arg(port, PermissionCommand());
}

QString PortProblem::PermissionCommand()
{
    return QStringLiteral("sudo adduser $USER dialout");
}

QString PortProblem::PermissionCommandHtml()
{
    return PermissionCommand().toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
}

QString PortProblem::NoAnswer()
{
    return QStringLiteral("No radio answered");
}
