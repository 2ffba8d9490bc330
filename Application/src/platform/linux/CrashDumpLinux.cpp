// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CrashDump.h"

#include "DwflFrame.h"

#include <QFileInfo>
#include <QMap>

namespace {

// Names the frames of a dump from its saved memory map, without needing the process that crashed.
// ParseMaps turns the map text into Mapping values, each a range that includes start but not end,
// with its file offset and path. Describe finds the load base of each file a frame lies in,
// reports those files to a libdwfl session and looks every address up there. Reporting has to be
// finished before the first lookup.
struct Mapping
{
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    qulonglong offset = 0;
    QString path;
};

std::vector<Mapping> ParseMaps(const QString &maps)
{
    std::vector<Mapping> mappings;
    for (const QString &line : maps.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A line of the map reads range, permissions, offset, device, inode, path. Anonymous
        // memory has no sixth field, and entries such as [stack] do not start with a slash;
        // neither has a file to look in.
        if (fields.size() < 6 || !fields[5].startsWith(QLatin1Char('/')))
            continue;
        const QStringList range = fields[0].split(QLatin1Char('-'));
        Mapping m;
        bool ok1 = false, ok2 = false, ok3 = false;
        if (range.size() != 2)
            continue;
        m.start = static_cast<std::uintptr_t>(range[0].toULongLong(&ok1, 16));
        m.end = static_cast<std::uintptr_t>(range[1].toULongLong(&ok2, 16));
        m.offset = fields[2].toULongLong(&ok3, 16);
        // A path may hold blanks: everything after the inode.
        m.path = fields.mid(5).join(QLatin1Char(' '));
        if (ok1 && ok2 && ok3)
            mappings.push_back(m);
    }
    return mappings;
}

const Mapping *Containing(const std::vector<Mapping> &mappings, std::uintptr_t address)
{
    for (const Mapping &m : mappings)
        if (address >= m.start && address < m.end)
            return &m;
    return nullptr;
}

} // namespace

QStringList CrashDump::Describe(const std::vector<std::uintptr_t> &addresses, const std::vector<bool> &returns,
                                const QString &maps)
{
    const std::vector<Mapping> mappings = ParseMaps(maps);

    // Only the files the frames lie in are opened, each at the address it was loaded at.
    QMap<QString, std::uintptr_t> bases;
    for (std::uintptr_t address : addresses) {
        const Mapping *m = Containing(mappings, address);
        if (!m || bases.contains(m->path))
            continue;
        std::uintptr_t base = 0;
        // A file is usually mapped in several pieces, and the frame tends to lie in a later one.
        // With offset 0 at 0x7000 and code at 0x8000, address 0x8123 gives base 0x7000. Without a
        // piece at offset 0 the file is not reported, and its frames stay without function names.
        for (const Mapping &other : mappings)
            if (other.path == m->path && other.offset == 0 && (base == 0 || other.start < base))
                base = other.start;
        if (base)
            bases.insert(m->path, base);
    }

    static char *debugPath = nullptr;
    // The session keeps a pointer to this structure, so it must outlive dwfl_end.
    const Dwfl_Callbacks callbacks = {dwfl_build_id_find_elf, dwfl_standard_find_debuginfo,
                                      dwfl_offline_section_address, &debugPath};
    Dwfl *dwfl = dwfl_begin(&callbacks);
    if (dwfl) {
        dwfl_report_begin(dwfl);
        for (auto it = bases.cbegin(); it != bases.cend(); ++it) {
            const QByteArray path = it.key().toLocal8Bit();
            dwfl_report_elf(dwfl, QFileInfo(it.key()).fileName().toLocal8Bit().constData(), path.constData(), -1,
                            it.value(), false);
        }
        dwfl_report_end(dwfl, nullptr, nullptr);
    }

    QStringList lines;
    for (size_t i = 0; i < addresses.size(); ++i) {
        DwflFrame frame = DwflFrame::Lookup(dwfl, addresses[i], returns[i]);
        // The module as the process had it mapped, whether or not its file could be read now.
        const Mapping *m = Containing(mappings, addresses[i]);
        frame.module = m ? m->path.toLocal8Bit().toStdString() : std::string("??");
        lines << QString::fromLocal8Bit(frame.Line(static_cast<int>(i), addresses[i]).c_str());
    }
    if (dwfl)
        dwfl_end(dwfl);
    return lines;
}
