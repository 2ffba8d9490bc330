// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CrashDump.h"

#include "platform/FaultTranslator.h"
#include "PanekitLog.h"
#include "SafeFile.h"
#include "Utilities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace {

// Keeps the folder of crash dumps and turns dumps of raw frame addresses into readable ones. A raw
// dump is a head line, the frame lines after rawMark and the memory map after mapsMark; Symbolised
// cuts the text at these marks and passes addresses and map to Describe. Prepare prunes, rewrites
// raw dumps in place and then hands the folder to the fault handler, while Write stores finished
// text and Show only prints. Both marks must stay equal to the lines the fault handler writes, or
// its dumps are no longer recognised.
const QString rawMark = QStringLiteral("raw frames:");
const QString mapsMark = QStringLiteral("maps:");
// Room for any real dump; a larger file is nobody's dump.
constexpr qint64 maxDumpSize = 4 * 1024 * 1024;

// A link, a file that does not open and one above the size limit all give an empty string. That is
// not a raw dump to IsRaw, so Prepare leaves such a file as it is.
QString ReadSmall(const QString &path)
{
    QFile file(path);
    if (SafeFile::IsLink(path) || !file.open(QIODevice::ReadOnly) || file.size() > maxDumpSize)
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString CrashDump::Folder()
{
    return Utilities::FindWritable(QStringLiteral("Logs"));
}

QStringList CrashDump::Dumps(const QString &folder)
{
    // The time in the name sorts the dumps; a second crash within one second gets "-n".
    QStringList names = QDir(folder).entryList({QStringLiteral("DumpCallStack-*.txt")}, QDir::Files | QDir::System);
    // Newest first: by the time in the name, then by its count.
    const auto key = [](const QString &name) {
        // The prefix has 14 characters and ".txt" has 4. "DumpCallStack-yyyyMMdd-HHmmss-12.txt"
        // gives a 15-character time and, from position 16, the count 12. A name without a count
        // gives 0 and so ranks as older than "-2"; comparing numbers also puts "-10" after "-9".
        const QString stem = name.mid(14, name.size() - 14 - 4);
        return qMakePair(stem.left(15), stem.mid(16).toInt());
    };
    std::sort(names.begin(), names.end(), [&key](const QString &a, const QString &b) { return key(a) > key(b); });
    QStringList paths;
    for (const QString &name : names)
        paths << QDir(folder).filePath(name);
    return paths;
}

void CrashDump::Prune(const QString &folder)
{
    // The list is newest first, so the surplus is at its end: of 12 dumps, those at index 10 and
    // 11 are removed.
    const QStringList dumps = Dumps(folder);
    for (int i = kept; i < dumps.size(); ++i)
        QFile::remove(dumps[i]);
}

void CrashDump::Prepare()
{
    const QString folder = Folder();
    // Only the dumps that are kept are worth their names.
    Prune(folder);
    for (const QString &path : Dumps(folder)) {
        const QString text = ReadSmall(path);
        // The text Symbolised returns no longer has the raw mark, so a dump that was completed
        // once is skipped at later starts.
        if (!IsRaw(text))
            continue;
        QString error;
        if (!SafeFile::Write(path, Symbolised(text).toUtf8(), error))
            TW_LOG(lcGui, logError, "Crash dump not completed: " << error.toStdString());
    }
    // DumpFolder answers only yes or no; the folder is checked again to get a reason for the log.
    if (!FaultTranslator::DumpFolder(folder.toStdString())) {
        QString error;
        SafeFile::CheckFolder(folder, error);
        TW_LOG(lcGui, logError, "Crash dumps cannot be written: " << error.toStdString());
    }
}

QString CrashDump::Write(const QString &text)
{
    const QString folder = Folder();
    const QString stem = folder + QStringLiteral("/DumpCallStack-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray bytes = text.toUtf8();
    // The first try has no count, the second ends in "-2", the last in "-99". When all are taken
    // the result is empty.
    for (int n = 1; n < 100; ++n) {
        const QString path = n == 1 ? stem + QStringLiteral(".txt") : QStringLiteral("%1-%2.txt").arg(stem).arg(n);
        QString error;
        const int fd = SafeFile::CreateNew(path, error);
        if (fd < 0) {
            // Only an ordinary file already holding the name leads to the next count. Any other
            // failure, a link at that path included, would not be cured by another name and ends
            // the attempt.
            if (QFileInfo::exists(path) && !SafeFile::IsLink(path))
                continue;
            TW_LOG(lcGui, logError, "Crash dump not written: " << error.toStdString());
            return QString();
        }
        const bool written = SafeFile::WriteAll(fd, bytes.constData(), bytes.size());
        ::close(fd);
        Prune(folder);
        return written ? path : QString();
    }
    return QString();
}

bool CrashDump::IsRaw(const QString &text)
{
    // The mark must fill a whole line after the first; the same words inside a longer line do not
    // count.
    return text.contains(QLatin1Char('\n') + rawMark + QLatin1Char('\n'));
}

QString CrashDump::Symbolised(const QString &text)
{
    if (!IsRaw(text))
        return text;
    const int framesAt = text.indexOf(QLatin1Char('\n') + rawMark + QLatin1Char('\n'));
    const int mapsAt = text.indexOf(QLatin1Char('\n') + mapsMark + QLatin1Char('\n'), framesAt);
    const QString head = text.left(framesAt);
    // framesAt is the line feed before the mark, so the frames start after 11 mark characters and
    // two line feeds. With framesAt 40 and mapsAt 100 they start at 53 and are 48 long, up to and
    // including the line feed at 100. Without a map, -1 takes the rest of the text.
    const QString frames =
        text.mid(framesAt + rawMark.size() + 2, mapsAt < 0 ? -1 : mapsAt - framesAt - rawMark.size() - 1);
    const QString maps = mapsAt < 0 ? QString() : text.mid(mapsAt + mapsMark.size() + 2);

    std::vector<std::uintptr_t> addresses;
    std::vector<bool> returns;
    for (const QString &line : frames.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        // A frame line is "pc 0x..." or "ret 0x...". One that does not parse is left out of both
        // vectors, which must stay equal in length because Describe reads them by the same index.
        const qulonglong address = parts.size() == 2 ? parts[1].toULongLong(&ok, 16) : 0;
        if (!ok)
            continue;
        addresses.push_back(static_cast<std::uintptr_t>(address));
        returns.push_back(parts[0] == QLatin1String("ret"));
    }
    // From "Crash of process 1234: signal 11 (SIGSEGV)" the fourth word is "1234:", and the colon
    // is then dropped.
    QString pid = head.section(QLatin1Char(' '), 3, 3);
    pid.remove(QLatin1Char(':'));
    QString out = head + QLatin1Char('\n');
    out += QStringLiteral("Call stack of process %1 from the faulting instruction:\n").arg(pid);
    const QStringList lines = Describe(addresses, returns, maps);
    for (const QString &line : lines)
        out += line + QLatin1Char('\n');
    return out;
}

int CrashDump::Show(std::ostream &out)
{
    const QString folder = Folder();
    const QStringList dumps = Dumps(folder);
    if (dumps.isEmpty()) {
        out << "No crash dump in " << folder.toStdString() << std::endl;
        return 0;
    }
    const QString text = ReadSmall(dumps.first());
    out << dumps.first().toStdString() << ":\n" << Symbolised(text).toStdString();
    out.flush();
    return 0;
}
