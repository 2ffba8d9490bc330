#pragma once

#include "utilities_export.h"

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

// The serial traffic log, shared by every port thread: one line per block sent
// or received, as hex pairs or as text. Lines are buffered until Flush().
class UTILITIES_EXPORT EventLogger
{
public:
    static EventLogger &Instance();

    void WriteToLog(const std::vector<char> &bytes, bool received, bool hex);
    void Flush();

    std::string Name() const;
    // The log's name becomes a + b; repeated dot-separated parts are kept once,
    // so reopening the same port does not grow the name.
    void Name(const std::string &a, const std::string &b);
    // Full path of the traffic log file.
    std::string Location() const;
    void Location(const std::string &name, const std::string &dir);

private:
    EventLogger() = default;
    void ReopenLocked();

    mutable std::mutex m_mutex;
    std::ofstream m_file;
    std::string m_name = "Traffic";
    std::string m_dir;
};
