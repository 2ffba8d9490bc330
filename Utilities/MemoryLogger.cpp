// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryLogger.h"

#include "UtilitiesLog.h"

#include <atomic>
#include <map>
#include <set>
#include <mutex>
#include <sstream>

namespace {
// Tested without g_mutex whenever an object is created, so counting costs one atomic load while it
// is off; the map itself needs g_mutex.
std::atomic<bool> g_debug{false};
std::mutex g_mutex;
std::map<std::string, long> &Registry()
{
    static std::map<std::string, long> registry;
    return registry;
}
// A set never moves its nodes, so the returned pointer stays valid as more names are added, and
// equal names share one copy.
const char *InternFileName(const std::string &file)
{
    static std::mutex mutex;
    static std::set<std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    return names.insert(file).first->c_str();
}
std::string Key(const char *file, int line)
{
    return std::string(file ? file : "") + ":" + std::to_string(line);
}
} // namespace

MemoryLogger::MemoryLogger(const char *file, int line) : m_file(file ? file : ""), m_line(line)
{
    Register();
}

MemoryLogger::MemoryLogger(const std::string &file, int line) : MemoryLogger(InternFileName(file), line) {}

// The copy counts as a further object at the original's place of creation; m_registered is not
// copied, Register sets it anew.
MemoryLogger::MemoryLogger(const MemoryLogger &other) : m_file(other.m_file), m_line(other.m_line)
{
    Register();
}

MemoryLogger &MemoryLogger::operator=(const MemoryLogger &other)
{
    if (this != &other) {
        // Must come before the fields change: Unregister builds its key from the old file and
        // line.
        Unregister();
        m_file = other.m_file;
        m_line = other.m_line;
        Register();
    }
    return *this;
}

MemoryLogger::~MemoryLogger()
{
    Unregister();
}

void MemoryLogger::Register()
{
    if (!g_debug.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    ++Registry()[Key(m_file, m_line)];
    m_registered = true;
}

void MemoryLogger::Unregister()
{
    // Tests the object's own flag, not g_debug, so an object counted while Debug was on is still
    // taken off after it is switched off, and one never counted lowers nothing.
    if (!m_registered)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Registry().find(Key(m_file, m_line));
    if (it != Registry().end() && --it->second <= 0)
        Registry().erase(it);
    m_registered = false;
}

void MemoryLogger::Debug(bool on)
{
    g_debug = on;
}

bool MemoryLogger::Debug()
{
    return g_debug;
}

long MemoryLogger::LiveCount()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    long total = 0;
    for (const auto &entry : Registry())
        total += entry.second;
    return total;
}

void MemoryLogger::OutputMemoryLog()
{
    std::map<std::string, long> copy;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Logging from a copy keeps g_mutex free while the message handlers run.
        copy = Registry();
    }
    for (const auto &entry : copy) {
        TW_LOG(lcMemory, logDevice, "MemoryLogger: " << entry.second << " live object(s) created at " << entry.first);
    }
}
