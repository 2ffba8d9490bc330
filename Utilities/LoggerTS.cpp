#include "LoggerTS.h"

#include "Utilities.h"

#include <QDateTime>
#include <QDir>

#include <iostream>

std::string GetStringLogCategory(int category)
{
    switch (category) {
    case 0: return "Errors";
    case 1: return "Error";
    case 2: return "Warning";
    case 4: return "Information";
    case 8: return "General";
    case 32: return "Trace";
    }
    return "Category " + std::to_string(category);
}

LoggerTS &LoggerTS::Instance()
{
    static LoggerTS instance;
    return instance;
}

LoggerTS::LoggerTS() = default;

void LoggerTS::OpenLocked()
{
    if (m_file.is_open())
        return;
    if (m_dir.empty())
        m_dir = Utilities::FindWritable("Logs").toStdString();
    QDir().mkpath(QString::fromStdString(m_dir));
    m_file.open(m_dir + "/" + m_name, std::ios::app);
}

void LoggerTS::WriteToLog(int category, const std::string &text)
{
    if (!Enabled(category))
        return;
    const std::string stamp =
        QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toStdString();
    std::lock_guard<std::mutex> lock(m_mutex);
    OpenLocked();
    if (m_file.is_open()) {
        m_file << stamp << " [" << GetStringLogCategory(category) << "] " << text << '\n';
        m_file.flush();
    }
    if (m_echo)
        std::cerr << "[" << GetStringLogCategory(category) << "] " << text << std::endl;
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
    m_file.close();
    m_dir = dir;
}

void LoggerTS::LogName(const std::string &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_file.close();
    if (!name.empty())
        m_name = name;
}

std::string LoggerTS::LogLocation() const
{
    return LogPath() + "/" + m_name;
}
