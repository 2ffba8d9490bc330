// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashDump.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>

#include <QFileInfo>
#include <QMap>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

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

QString Demangle(const char *name)
{
    if (!name)
        return QStringLiteral("??");
    int status = 0;
    char *plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || !plain)
        return QString::fromLocal8Bit(name);
    const QString result = QString::fromLocal8Bit(plain);
    std::free(plain);
    return result;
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
        for (const Mapping &other : mappings)
            if (other.path == m->path && other.offset == 0 && (base == 0 || other.start < base))
                base = other.start;
        if (base)
            bases.insert(m->path, base);
    }

    static char *debugPath = nullptr;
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
        const std::uintptr_t address = addresses[i];
        // A return address points after the call; look up the call itself.
        const Dwarf_Addr lookup = returns[i] && address > 0 ? address - 1 : address;
        QString function = QStringLiteral("??");
        const Mapping *m = Containing(mappings, address);
        const QString module = m ? m->path : QStringLiteral("??");
        QString source;
        if (Dwfl_Module *mod = dwfl ? dwfl_addrmodule(dwfl, lookup) : nullptr) {
            function = Demangle(dwfl_module_addrname(mod, lookup));
            if (Dwfl_Line *src = dwfl_module_getsrc(mod, lookup)) {
                int lineNumber = 0;
                if (const char *file = dwfl_lineinfo(src, nullptr, &lineNumber, nullptr, nullptr, nullptr))
                    source = QStringLiteral(" at %1:%2").arg(QString::fromLocal8Bit(file)).arg(lineNumber);
            }
        }
        char number[48];
        std::snprintf(number, sizeof number, "#%-3d 0x%016" PRIxPTR, static_cast<int>(i), address);
        lines << QStringLiteral("%1 %2 (%3)%4").arg(QString::fromLatin1(number), function, module, source);
    }
    if (dwfl)
        dwfl_end(dwfl);
    return lines;
}
