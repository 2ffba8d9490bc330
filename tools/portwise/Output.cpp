// SPDX-License-Identifier: GPL-3.0-or-later
#include "Output.h"

#include <QJsonObject>

// Sends results to standard output and messages to standard error, flushing after every write so
// that the two streams keep their order on a shared terminal. Line() writes its text as given and
// leaves escaping to the caller, while Error() and Progress() replace control characters
// themselves. Json() and Error() leave behind the state from which Finish() decides whether a
// failed run still owes an error document.
QString Output::Printable(const QString &text, bool escapeBackslash)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // Two hex digits are enough, since whatever is escaped lies below 0xA0: a line feed, 0x0A,
        // becomes the four characters \x0a.
        const ushort u = c.unicode();
        // C0 controls, DEL and the C1 controls a terminal may take for escape sequences.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (escapeBackslash && c == QLatin1Char('\\')))
            shown += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

void Output::Line(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Output::Json(const QJsonDocument &document)
{
    const QByteArray bytes = document.toJson(QJsonDocument::Indented);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    m_documentWritten = true;
}

int Output::Finish(int status)
{
    // A failed status can come with a document already printed, as from a dry run of apply with
    // changes pending; a second one would spoil the output for a JSON reader.
    if (m_jsonErrors && status != 0 && !m_documentWritten) {
        QJsonObject o;
        o["error"] = m_lastError.isEmpty() ? QStringLiteral("failed") : m_lastError;
        o["exit"] = status;
        Json(QJsonDocument(o));
    }
    return status;
}

void Output::Error(const QString &text)
{
    std::fprintf(stderr, "portwise: %s\n", Printable(text, false).toUtf8().constData());
    std::fflush(stderr);
    m_lastError = text;
}

void Output::Progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", Printable(text, false).toUtf8().constData());
    std::fflush(stderr);
}
