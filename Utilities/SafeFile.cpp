// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads, writes and restricts the programs' files through direct POSIX calls, so that each step
// can refuse a link and tell why it failed. The writing methods first make the caller's path
// absolute with Clean, then have its folder judged by CheckFolder, and only then open the file,
// under a temporary name or with O_NOFOLLOW. OpenAppendStream creates the folder beforehand, while
// ReadSmall judges only the descriptor it opened. Nothing is kept between calls: a failure comes
// back as false, -1, null or an empty result together with a sentence.
QString Clean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Must run straight after the failed call, since any later system call may overwrite errno.
QString Reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Describes the name itself, not what a link points to, so a dangling link still counts as
// present.
bool Lstat(const QString &path, struct stat &st)
{
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The folders strictly between the data folder and `folder` (and `folder` itself), when
// `folder` lies inside the data folder; empty otherwise.
QStringList PartsBelowRoot(const QString &folder)
{
    const QString root = Clean(SafeFile::DataRoot());
    QStringList parts;
    // The added slash keeps siblings out: with root /d/Tune, the folder /d/Tuner/x does not match.
    // The root itself does not match either and gives an empty list.
    if (!folder.startsWith(root + QLatin1Char('/')))
        return parts;
    QString part = folder;
    // Cuts off the last name until only the root is left: for root /d and folder /d/a/b the
    // lengths 6 and 4 are taken and 2 ends the loop. Prepending leaves the outermost first: /d/a,
    // /d/a/b.
    while (part.size() > root.size()) {
        parts.prepend(part);
        part = QFileInfo(part).path();
    }
    return parts;
}

QString LinkRefusal(const QString &path)
{
    return QStringLiteral("%1 is a link; nothing is written through it").arg(path);
}

QString FolderLinkRefusal(const QString &path)
{
    return LinkRefusal(QStringLiteral("folder ") + path);
}

void TightenOne(const QString &path, QStringList &changed)
{
    struct stat st
    {};
    // chmod follows links, so they must be turned away here. An entry of another owner is skipped
    // with everything below it.
    if (!Lstat(path, st) || S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
        return;
    if (S_ISDIR(st.st_mode)) {
        // 077 covers the bits of group and others: 0755 leaves 055 and is changed, 0700 leaves 0
        // and is not listed as changed.
        if ((st.st_mode & 077) != 0 && ::chmod(QFile::encodeName(path).constData(), 0700) == 0)
            changed << path;
        const QDir dir(path);
        const QStringList names =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names)
            TightenOne(dir.filePath(name), changed);
    } else if (S_ISREG(st.st_mode)) {
        // Keeps the owner's bits and drops the rest: 0644 becomes 0600, and an executable 0755
        // becomes 0700.
        if ((st.st_mode & 077) != 0 && ::chmod(QFile::encodeName(path).constData(), st.st_mode & 0700) == 0)
            changed << path;
    }
}

} // namespace

QString SafeFile::DataRoot()
{
    // An empty variable counts as unset. A folder named by it is used as it stands; the program's
    // own subfolders are added only to the per-user location.
    QString base = qEnvironmentVariable("TUNEWRIGHT_DATA_DIR");
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty())
            base = QDir::homePath() + "/.local/share";
        base += "/Tarsen/Tunewright";
    }
    return QDir::cleanPath(base);
}

bool SafeFile::IsLink(const QString &path)
{
    struct stat st
    {};
    return Lstat(path, st) && S_ISLNK(st.st_mode);
}

bool SafeFile::CheckFolder(const QString &folder, QString &error)
{
    const QString path = Clean(folder);
    // Inside the data folder no part of the way may be a link.
    for (const QString &part : PartsBelowRoot(path)) {
        struct stat partStat
        {};
        // A missing part passes here, because the lstat of the whole path below then fails and
        // reports it.
        if (Lstat(part, partStat) && S_ISLNK(partStat.st_mode)) {
            error = FolderLinkRefusal(part);
            return false;
        }
    }
    struct stat st
    {};
    if (!Lstat(path, st)) {
        error = QStringLiteral("folder %1 does not exist").arg(path);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        // A link the user made outside the data folder is the user's own choice (one inside
        // it was refused above, as a part of the way).
        struct stat target
        {};
        // The two calls answer different questions: stat whether the link leads anywhere, the
        // earlier lstat who owns the link itself.
        if (::stat(QFile::encodeName(path).constData(), &target) != 0 || st.st_uid != ::geteuid()) {
            error = FolderLinkRefusal(path);
            return false;
        }
        // From here on the type and mode are the target's, as a link's own mode does not tell who
        // may write into the folder.
        st = target;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    // The sticky bit makes no difference: 1777 is refused just like 0777, while 0755 passes.
    if ((st.st_mode & S_IWOTH) != 0) {
        error = QStringLiteral("folder %1 can be written by other users; nothing is written there").arg(path);
        return false;
    }
    return true;
}

bool SafeFile::MakeFolder(const QString &folder, QString &error)
{
    const QString path = Clean(folder);
    const QString root = Clean(DataRoot());
    QString current;
    // Rebuilds the path name by name, so /d/a/b is tried as /d, /d/a and /d/a/b and each parent
    // exists before mkdir needs it.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        struct stat st
        {};
        if (Lstat(current, st)) {
            // Never make folders through a link planted inside the data folder.
            if (S_ISLNK(st.st_mode) && current.startsWith(root + QLatin1Char('/'))) {
                error = FolderLinkRefusal(current);
                return false;
            }
            continue;
        }
        // Another process may make the folder between the lstat and this call, so EEXIST is no
        // failure; CheckFolder judges at the end what stands there.
        if (::mkdir(QFile::encodeName(current).constData(), 0700) != 0 && errno != EEXIST) {
            error = QStringLiteral("cannot create folder %1: %2").arg(current, Reason());
            return false;
        }
    }
    return CheckFolder(path, error);
}

bool SafeFile::WriteAll(int fd, const char *data, qint64 size)
{
    // write may take less than it was offered: if 4 of 10 bytes go out, data moves on by 4 and 6
    // remain. A size of 0 succeeds without any call.
    while (size > 0) {
        const ssize_t done = ::write(fd, data, static_cast<size_t>(size));
        if (done < 0) {
            // A signal that arrived before any byte was written; the same rest is tried again.
            // Other errors leave errno for the caller's Reason.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= done;
    }
    return true;
}

bool SafeFile::Write(const QString &path, const QByteArray &data, QString &error)
{
    const QString target = Clean(path);
    const QFileInfo info(target);
    if (!CheckFolder(info.path(), error))
        return false;
    struct stat st
    {};
    // A missing target is fine, as the rename creates it. Refusing before the temporary file
    // exists leaves nothing to remove.
    if (Lstat(target, st)) {
        if (S_ISLNK(st.st_mode)) {
            error = LinkRefusal(target);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = QStringLiteral("%1 is not a file").arg(target);
            return false;
        }
    }
    // mkstemp creates the file exclusively, readable by this user alone.
    QByteArray temporary = QFile::encodeName(info.path() + "/." + info.fileName() + ".XXXXXX");
    // The file lies in the target's folder because rename cannot cross file systems. The six X's
    // are replaced in place, so `temporary` holds the real name for rename and unlink afterwards.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("cannot write %1: %2").arg(target, Reason());
        return false;
    }
    // The contents must be on disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    bool written = WriteAll(fd, data.constData(), data.size()) && ::fsync(fd) == 0;
    // Saved now, because the close below may change errno.
    const QString reason = written ? QString() : Reason();
    // close can report a delayed write error, so its failure counts too, unless an earlier one is
    // already to be reported.
    if (::close(fd) != 0 && written) {
        written = false;
        error = QStringLiteral("cannot write %1: %2").arg(target, Reason());
    } else if (!written) {
        error = QStringLiteral("cannot write %1: %2").arg(target, reason);
    }
    // rename() replaces whatever name is there and never follows a link.
    if (written && ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        written = false;
        error = QStringLiteral("cannot write %1: %2").arg(target, Reason());
    }
    if (!written)
        ::unlink(temporary.constData());
    return written;
}

int SafeFile::CreateNew(const QString &path, QString &error)
{
    const QString target = Clean(path);
    if (!CheckFolder(QFileInfo(target).path(), error))
        return -1;
    // O_EXCL makes the test for an existing name and the creation one step, so no other process
    // can slip a file in between.
    const int fd =
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // O_EXCL fails with EEXIST for a link too, so the link is looked for first to give the
        // more exact sentence.
        if (IsLink(target))
            error = LinkRefusal(target);
        else if (errno == EEXIST)
            error = QStringLiteral("%1 exists already").arg(target);
        else
            error = QStringLiteral("cannot create %1: %2").arg(target, Reason());
    }
    return fd;
}

int SafeFile::OpenAppend(const QString &path, QString &error)
{
    const QString target = Clean(path);
    if (!CheckFolder(QFileInfo(target).path(), error))
        return -1;
    // Non-blocking so that a planted pipe cannot hold the open; the flag is dropped after.
    const int fd = ::open(QFile::encodeName(target).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        error = IsLink(target) ? LinkRefusal(target) : QStringLiteral("cannot open %1: %2").arg(target, Reason());
        return -1;
    }
    struct stat st
    {};
    // Asks the descriptor, not the path, so the file judged is the one written even if the name is
    // replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = QStringLiteral("%1 is not a file").arg(target);
    } else if (st.st_uid != ::geteuid()) {
        error = QStringLiteral("%1 belongs to another user; nothing is written to it").arg(target);
    } else if (st.st_nlink > 1) {
        // Appending through one hard link changes the file under its other names too; a newly
        // created file has a count of 1.
        error = QStringLiteral("%1 has other names (hard links); nothing is written to it").arg(target);
    } else {
        ::fcntl(fd, F_SETFL, O_APPEND);
        // Must follow the owner test, as an ordinary user can change the mode only of files they
        // own. A file left at 0644 becomes 0600 before its first new line.
        if ((st.st_mode & 077) != 0)
            ::fchmod(fd, 0600);
        return fd;
    }
    ::close(fd);
    return -1;
}

std::FILE *SafeFile::OpenAppendStream(const QString &folder, const QString &name, QString &error)
{
    if (!MakeFolder(folder, error))
        return nullptr;
    const QString path = folder + QLatin1Char('/') + name;
    const int fd = OpenAppend(path, error);
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor and fclose closes it; on failure it still belongs
    // to this method.
    std::FILE *stream = ::fdopen(fd, "a");
    if (!stream) {
        error = QStringLiteral("cannot open %1: %2").arg(Clean(path), Reason());
        ::close(fd);
    }
    return stream;
}

QByteArray SafeFile::ReadSmall(const QString &path, qint64 maxBytes, QString &why)
{
    // Cleared first, so that an empty result with an empty `why` means a missing or an empty file,
    // not a refused one.
    why.clear();
    const QByteArray name = QFile::encodeName(path);
    // O_NOCTTY keeps a terminal found under this name from becoming the process's controlling
    // terminal.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            why = QStringLiteral("cannot be opened");
        return QByteArray();
    }
    QByteArray text;
    struct stat st
    {};
    if (::fstat(fd, &st) != 0) {
        why = QStringLiteral("cannot be read");
    } else if (!S_ISREG(st.st_mode)) {
        why = QStringLiteral("is not a regular file");
    } else if (st.st_size > maxBytes) {
        why = QStringLiteral("is too large (%1 bytes)").arg(static_cast<qint64>(st.st_size));
    } else {
        QFile file;
        // DontCloseHandle leaves the descriptor to the single close below, which serves the other
        // branches as well.
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            // Read at most the limit even if the file grew meanwhile.
            text = file.read(maxBytes + 1);
            // One byte beyond the limit is asked for: with a limit of 100, getting 101 proves the
            // file too large, while exactly 100 is accepted.
            if (text.size() > maxBytes) {
                why = QStringLiteral("is too large");
                text.clear();
            }
        } else {
            why = QStringLiteral("cannot be read");
        }
    }
    ::close(fd);
    return text;
}

QStringList SafeFile::Tighten(const QString &root)
{
    QStringList changed;
    TightenOne(Clean(root), changed);
    return changed;
}
