// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoggerTS.h"

#include "SafeFile.h"
#include "Utilities.h"

#include <QDateTime>

#include <iostream>

std::string GetStringLogCategory(int category)
{
    switch (category) {
    case 0:
        return "Errors";
    case 1:
        return "Error";
    case 2:
        return "Warning";
    case 4:
        return "Information";
    case 8:
        return "General";
    case 32:
        return "Trace";
    }
    return "Category " + std::to_string(category);
}

namespace {

// One entry, one line: text from a radio or a file cannot start a line of its own, so
// control characters are shown as \xNN (a trailing line end is dropped).
std::string OneLine(const std::string &text)
{
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    std::string line;
    line.reserve(end);
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            line += "\\x";
            line += digits[c >> 4];
            line += digits[c & 0x0F];
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

} // namespace

LoggerTS &LoggerTS::Instance()
{
    static LoggerTS instance;
    return instance;
}

LoggerTS::LoggerTS() = default;

void LoggerTS::OpenLocked()
{
    if (m_file)
        return;
    if (m_dir.empty())
        m_dir = Utilities::FindWritable("Logs").toStdString();
    QString error;
    m_file = SafeFile::OpenAppendStream(QString::fromStdString(m_dir), QString::fromStdString(m_name), error);
    if (!m_file && error != m_refusal) {
        m_refusal = error;
        std::cerr << "Log not written: " << error.toStdString() << std::endl;
    }
}

void LoggerTS::CloseLocked()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

void LoggerTS::WriteToLog(int category, const std::string &text)
{
    if (!Enabled(category))
        return;
    const std::string stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toStdString();
    const std::string body = "[" + GetStringLogCategory(category) + "] " + OneLine(text);
    std::lock_guard<std::mutex> lock(m_mutex);
    OpenLocked();
    if (m_file) {
        const std::string line = stamp + " " + body + '\n';
        std::fwrite(line.data(), 1, line.size(), m_file);
        std::fflush(m_file);
    }
    // The echo reaches a terminal: escaped as the file line is.
    if (m_echo)
        std::cerr << body << std::endl;
}

void LoggerTS::WriteToLog(int category, std::ostringstream &text)
{
    WriteToLog(category, text.str());
}

std::string LoggerTS::LogPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_dir.empty())
        return Utilities::FindWritable("Logs").toStdString();
    return m_dir;
}

void LoggerTS::LogPath(const std::string &dir)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseLocked();
    m_dir = dir;
}

void LoggerTS::LogName(const std::string &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseLocked();
    if (!name.empty())
        m_name = name;
}

std::string LoggerTS::LogLocation() const
{
    return LogPath() + "/" + m_name;
}
