// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Request.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Turns portwise's arguments into a Request and checks every value that can be
// checked without a radio. Errors are one line naming the problem.
class CommandLine
{
public:
    enum class Result { Ok, Help, Error, Version };

    Result Parse(const QStringList &arguments);
    const Request &Get() const { return m_request; }
    QString ErrorText() const { return m_error; }

    static QString HelpText();

    // Value parsers, shared with the tests of the tool; false with `error` set.
    static bool ParseOnOff(const QString &text, bool &value, QString &error, const QString &what);
    static bool ParseNumber(const QString &text, unsigned min, unsigned max, unsigned &value, QString &error,
                            const QString &what);
    static bool ParseMac(const QString &text, std::vector<char> &value, QString &error, const QString &what);
    static bool ParseBaud(const QString &text, std::string &value, QString &error);
    // Every baud text any supported radio knows, fastest first.
    static QStringList KnownBauds();

private:
    Result Fail(const QString &text);

    Request m_request;
    QString m_error;
};
