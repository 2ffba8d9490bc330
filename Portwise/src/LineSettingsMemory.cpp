// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSettingsMemory.h"

#include "PortwiseLog.h"
#include "Preferences.h"
#include "SafeFile.h"
#include "Utilities.h"

#include <QTextStream>

namespace {
const char *fileName = "LineSettings.txt";
// One short line per port: anything larger is not this file.
constexpr qint64 maxFileSize = 64 * 1024;

// One line per port: port, MAC, baud, "mark" or "none", separated by tabs.
bool Parse(const QString &line, LineSettingsMemory::Entry &entry)
{
    const QStringList fields = line.split('\t');
    if (fields.size() != 4 || fields.at(0).isEmpty())
        return false;
    bool ok = false;
    const int baud = fields.at(2).toInt(&ok);
    if (!ok || baud <= 0 || (fields.at(3) != "mark" && fields.at(3) != "none"))
        return false;
    entry.port = fields.at(0).toStdString();
    entry.mac = fields.at(1).toStdString();
    entry.baud = baud;
    entry.markParity = fields.at(3) == "mark";
    return true;
}

std::string HexOf(const std::vector<char> &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto v = static_cast<unsigned char>(c);
        out += digits[v >> 4];
        out += digits[v & 0x0F];
    }
    return out;
}
} // namespace

LineSettingsMemory &LineSettingsMemory::Instance()
{
    static LineSettingsMemory memory;
    return memory;
}

LineSettingsMemory::LineSettingsMemory() : m_followsPreference(true) {}

LineSettingsMemory::LineSettingsMemory(QString file) : m_file(std::move(file)) {}

bool LineSettingsMemory::Enabled() const
{
    return !m_followsPreference || Preferences::Instance().RememberLineSettings();
}

QString LineSettingsMemory::File() const
{
    // Found on each use: TUNEWRIGHT_DATA_DIR may be set after the first search.
    return m_file.isEmpty() ? Utilities::FindWritable(".") + "/" + fileName : m_file;
}

std::vector<LineSettingsMemory::Entry> LineSettingsMemory::Load(bool *refused) const
{
    std::vector<Entry> entries;
    if (refused)
        *refused = false;
    const QString path = File();
    QString why;
    const QByteArray text = SafeFile::ReadSmall(path, maxFileSize, why);
    if (!why.isEmpty()) {
        TW_LOG(lcRadio, logError,
               "LineSettingsMemory: " << path.toStdString() << " " << why.toStdString()
                                      << "; searches start without remembered settings");
        if (refused)
            *refused = true;
        return entries;
    }
    for (const QString &line : QString::fromUtf8(text).split('\n')) {
        Entry entry;
        // A damaged line costs that port its head start, nothing more.
        if (Parse(line.endsWith('\r') ? line.chopped(1) : line, entry))
            entries.push_back(entry);
    }
    return entries;
}

void LineSettingsMemory::Save(const std::vector<Entry> &entries) const
{
    // Written whole and renamed into place: a crash never leaves half a file; something
    // other than a file in its place (a link, a FIFO, a folder, a device) is left alone.
    QString text;
    QTextStream out(&text);
    for (const Entry &entry : entries)
        out << QString::fromStdString(entry.port) << '\t' << QString::fromStdString(entry.mac) << '\t' << entry.baud
            << '\t' << (entry.markParity ? "mark" : "none") << '\n';
    out.flush();
    QString error;
    if (!SafeFile::Write(File(), text.toUtf8(), error))
        TW_LOG(lcRadio, logError,
               "LineSettingsMemory: cannot write " << File().toStdString() << ": " << error.toStdString());
}

LineSettingsMemory::Entry LineSettingsMemory::Recall(const std::string &port) const
{
    if (!Enabled())
        return Entry();
    std::lock_guard<std::mutex> guard(m_mutex);
    for (const Entry &entry : Load())
        if (entry.port == port)
            return entry;
    return Entry();
}

void LineSettingsMemory::Remember(const Entry &entry)
{
    if (!Enabled() || !entry.Valid() || entry.port.empty())
        return;
    // Tabs or line ends in a name would break the line format; such a port is not remembered.
    if (entry.port.find_first_of("\t\r\n") != std::string::npos ||
        entry.mac.find_first_of("\t\r\n") != std::string::npos)
        return;
    std::lock_guard<std::mutex> guard(m_mutex);
    bool refused = false;
    std::vector<Entry> entries = Load(&refused);
    // A file that could not be read is not replaced: it may be something else's.
    if (refused)
        return;
    bool replaced = false;
    for (Entry &known : entries) {
        if (known.port == entry.port) {
            if (known.mac == entry.mac && known.baud == entry.baud && known.markParity == entry.markParity)
                return;
            known = entry;
            replaced = true;
        }
    }
    if (!replaced)
        entries.push_back(entry);
    Save(entries);
}

void LineSettingsMemory::Remember(const std::string &port, const std::vector<char> &mac, int baud, bool markParity)
{
    Entry entry;
    entry.port = port;
    entry.mac = HexOf(mac);
    entry.baud = baud;
    entry.markParity = markParity;
    Remember(entry);
}
