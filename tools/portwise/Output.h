// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonDocument>
#include <QString>

#include <cstdio>

// Where portwise's results and messages go. Results are the only text on standard
// output (the libraries write to the log, which --verbose echoes on standard error),
// so --json output stays one clean document; errors and progress go to standard
// error. With JSON results asked for, a failed run that printed no document ends with
// {"error": "...", "exit": N} on the standard output. Owned by main for the whole run.
class Output
{
public:
    void Line(const QString &text);
    void Json(const QJsonDocument &document);
    // "portwise: " and the text, on standard error; the last one (the verdict) is kept for JSON.
    void Error(const QString &text);
    void Progress(const QString &text);

    // `text` for a terminal: control characters (line ends, escape sequences, a bell, a
    // NUL) and, unless told otherwise, backslashes as \xNN, so text from a radio or a file
    // cannot move the cursor or pass for an escape; other characters as they are. Errors
    // and progress keep their backslashes: the radio's own texts in them were escaped
    // already (RadioReport::Shown).
    static QString Printable(const QString &text, bool escapeBackslash = true);

    void JsonErrors(bool on) { m_jsonErrors = on; }
    // Called once with the exit status; returns it.
    int Finish(int status);

private:
    bool m_jsonErrors = false;
    bool m_documentWritten = false;
    QString m_lastError;
};
