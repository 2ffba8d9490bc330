#include "Output.h"

#include <QJsonObject>

#include <unistd.h>

Output::Output(int resultFd)
{
    m_out = fdopen(resultFd, "w");
    if (!m_out)
        m_out = stdout;
}

Output::~Output()
{
    if (m_out && m_out != stdout)
        std::fclose(m_out);
}

void Output::Line(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

void Output::Json(const QJsonDocument &document)
{
    const QByteArray bytes = document.toJson(QJsonDocument::Indented);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_out);
    std::fflush(m_out);
    m_documentWritten = true;
}

int Output::Finish(int status)
{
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
    std::fprintf(stderr, "portwise: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
    m_lastError = text;
}

void Output::Progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}
