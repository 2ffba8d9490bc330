#include "EventLogger.h"

#include "Utilities.h"

#include <QDateTime>
#include <QDir>

#include <set>
#include <sstream>

EventLogger &EventLogger::Instance()
{
    static EventLogger instance;
    return instance;
}

void EventLogger::ReopenLocked()
{
    if (m_file.is_open())
        return;
    if (m_dir.empty())
        m_dir = Utilities::FindWritable("Logs").toStdString();
    QDir().mkpath(QString::fromStdString(m_dir));
    m_file.open(m_dir + "/" + m_name + ".log", std::ios::app);
}

void EventLogger::WriteToLog(const std::vector<char> &bytes, bool received, bool hex)
{
    std::string text = Utilities::ConvertToString(bytes, 0, 0xFFFFFFFF, hex);
    if (!hex) {
        for (char &c : text)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                c = '.';
    }
    const std::string stamp = QDateTime::currentDateTime().toString("hh:mm:ss.zzz").toStdString();
    std::lock_guard<std::mutex> lock(m_mutex);
    ReopenLocked();
    if (m_file.is_open())
        m_file << stamp << (received ? " RX " : " TX ") << bytes.size() << ": " << text << '\n';
}

void EventLogger::Flush()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file.is_open())
        m_file.flush();
}

std::string EventLogger::Name() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

void EventLogger::Name(const std::string &a, const std::string &b)
{
    std::string joined = a + b;
    // Port paths carry slashes; keep the file inside the log folder. Done before
    // the de-duplication so a repeated path matches its earlier, cleaned copy.
    for (char &c : joined)
        if (c == '/' || c == '\\')
            c = '_';
    std::string result;
    std::set<std::string> seen;
    std::istringstream parts(joined);
    std::string part;
    while (std::getline(parts, part, '.')) {
        if (part.empty() || !seen.insert(part).second)
            continue;
        if (!result.empty())
            result += '.';
        result += part;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (result.empty() || result == m_name)
        return;
    m_file.close();
    m_name = result;
}

std::string EventLogger::Location() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string dir = m_dir.empty() ? Utilities::FindWritable("Logs").toStdString() : m_dir;
    return dir + "/" + m_name + ".log";
}

void EventLogger::Location(const std::string &name, const std::string &dir)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_file.close();
    if (!name.empty())
        m_name = name;
    m_dir = dir;
}
