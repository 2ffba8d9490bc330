// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoggerTS.h"

#include "SafeFile.h"
#include "Utilities.h"

#include <iostream>

// Appends finished lines to one log file that is opened by the first write and then kept open.
// WriteLine, LogPath and LogName take m_mutex and then call the Locked helpers, which rely on the
// caller holding it. Changing folder or name closes the file, so the next line opens the new one.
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
    // Each further line tries to open again, but the same reason is printed once, not per line.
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

void LoggerTS::WriteLine(const std::string &line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    OpenLocked();
    if (m_file) {
        std::fwrite(line.data(), 1, line.size(), m_file);
        std::fputc('\n', m_file);
        // Flushed per line, so lines already written survive a crash of the program.
        std::fflush(m_file);
    }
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
    // An empty name keeps the current one.
    if (!name.empty())
        m_name = name;
}

std::string LoggerTS::LogLocation() const
{
    return LogPath() + "/" + m_name;
}
