// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventLogger.h"

#include "SafeFile.h"
#include "Utilities.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <algorithm>
#include <iostream>
#include <set>

#include <sstream>

namespace {
// Room for the folder's own limits: a file name stays well under 255 bytes.
constexpr size_t maxStem = 180;
} // namespace

// Built on the first call, and the language makes that safe even when several threads arrive at
// once.
EventLogger &EventLogger::Instance()
{
    static EventLogger instance;
    return instance;
}

// Joins base and cleaned port with a dot: "radio" and "/dev/ttyUSB0" give "radio._dev_ttyUSB0". An
// empty port gives the base alone.
std::string EventLogger::FileStem(const std::string &base, const std::string &port)
{
    if (port.empty())
        return base;
    // Port paths carry slashes; keep the file inside the log folder.
    std::string name = port;
    for (char &c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    std::string stem = base + "." + name;
    if (stem.size() > maxStem) {
        // A very long path keeps its end (the device's own name) and a digest of the whole.
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray::fromStdString(port), QCryptographicHash::Sha1).toHex().left(12);
        // Counts the base, two dots and the 12 digest characters. A base of 10 uses 24, which
        // leaves 156 for the end of the port name and 180 in all. A base too long for that keeps
        // nothing of the port name, where the bare subtraction would wrap around.
        const size_t used = base.size() + 2 + static_cast<size_t>(digest.size());
        const size_t keep = std::min(name.size(), used < maxStem ? maxStem - used : 0);
        stem = base + "." + digest.toStdString() + "." + name.substr(name.size() - keep);
    }
    return stem;
}

// Reads m_dir, so the caller must hold m_mutex. While no folder is set, the default is looked up
// again on each call.
std::string EventLogger::DirLocked() const
{
    return m_dir.empty() ? Utilities::FindWritable("Logs").toStdString() : m_dir;
}

// Dropping the entries closes their files through Closer, so pointers handed out by FileLocked are
// invalid afterwards. The caller holds m_mutex.
void EventLogger::CloseAllLocked()
{
    m_files.clear();
}

void EventLogger::Closer::operator()(std::FILE *file) const
{
    if (file)
        std::fclose(file);
}

// Opens a port's file on its first use and finds it in the map after that. The caller holds
// m_mutex and only borrows the pointer, which may be null.
std::FILE *EventLogger::FileLocked(const std::string &port)
{
    auto it = m_files.find(port);
    if (it != m_files.end())
        return it->second.get();
    QString error;
    File file(SafeFile::OpenAppendStream(QString::fromStdString(DirLocked()),
                                         QString::fromStdString(FileStem(m_name, port) + ".log"), error));
    if (!file)
        std::cerr << "Traffic log not written: " << error.toStdString() << std::endl;
    // A refused log stays refused (as null) until the name or the folder changes.
    std::FILE *opened = file.get();
    m_files.emplace(port, std::move(file));
    return opened;
}

void EventLogger::WriteToLog(const std::string &port, const std::vector<char> &bytes, bool received, bool hex,
                             const std::vector<bool> &hidden)
{
    // The text is made before the lock is taken, so threads wait for each other only around the
    // file itself.
    std::string text;
    if (hex) {
        text = Utilities::ConvertToHexMasked(bytes, hidden);
    } else {
        text = Utilities::ConvertToString(bytes, 0, 0xFFFFFFFF, false);
        // The hidden test comes first, so a masked control byte shows as a star, not a dot.
        // Positions past the end of `hidden` count as visible: "A", 0x0D, "7" with only the third
        // hidden becomes "A.*".
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (i < hidden.size() && hidden[i])
                text[i] = '*';
            else if (c < 0x20 || c >= 0x7F)
                text[i] = '.';
        }
    }
    const std::string stamp = QDateTime::currentDateTime().toString("hh:mm:ss.zzz").toStdString();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::FILE *file = FileLocked(port)) {
        const std::string line =
            stamp + (received ? " RX " : " TX ") + std::to_string(bytes.size()) + ": " + text + '\n';
        // One write of the finished line under the lock keeps lines of different threads from
        // mixing.
        std::fwrite(line.data(), 1, line.size(), file);
    }
}

void EventLogger::WriteToLog(const std::vector<char> &bytes, bool received, bool hex)
{
    WriteToLog(std::string(), bytes, received, hex);
}

void EventLogger::Flush()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Ports whose log was refused have a null entry, which must be skipped.
    for (auto &entry : m_files)
        if (entry.second)
            std::fflush(entry.second.get());
}

std::string EventLogger::Name() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

// Joins both parts as they are, then keeps the first of each dot-separated piece: "TQ.radio" and
// ".TQ.log" give "TQ.radio.log". Empty pieces vanish too.
void EventLogger::Name(const std::string &a, const std::string &b)
{
    std::string joined = a + b;
    // Done before the de-duplication so a repeated path matches its earlier, cleaned copy.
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
    // An empty or unchanged name leaves the open files alone.
    if (result.empty() || result == m_name)
        return;
    // Open files still carry the old name; closing them makes the next write open one under the
    // new name.
    CloseAllLocked();
    m_name = result;
}

std::string EventLogger::Location() const
{
    return Location(std::string());
}

// Builds the path from the same parts as FileLocked but opens nothing, so the file may not exist
// yet.
std::string EventLogger::Location(const std::string &port) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return DirLocked() + "/" + FileStem(m_name, port) + ".log";
}

// An empty name keeps the current one, while an empty folder brings back the default lookup.
void EventLogger::Location(const std::string &name, const std::string &dir)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseAllLocked();
    if (!name.empty())
        m_name = name;
    m_dir = dir;
}
