// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utilities_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

// Every file the programs write goes through here: nothing is written through a link or
// into a folder that is a link or that other users may write to, new files are created
// exclusively, files get mode 0600 and folders 0700 (profiles, snapshots and logs hold
// the radios' encryption keys). A refusal or failure comes back as a sentence naming the
// path. Stateless; safe from any thread.
class UTILITIES_EXPORT SafeFile
{
public:
    // Replaces `path` whole with `data`: written to a private temporary file in the same
    // folder and renamed into place, so the old file stays when anything fails.
    static bool Write(const QString &path, const QByteArray &data, QString &error);

    // Creates `path`, which must not exist yet (not even as a dangling link), for writing;
    // returns the open descriptor (close-on-exec) or -1.
    static int CreateNew(const QString &path, QString &error);

    // Opens `path` for appending, created if missing; an existing file must be a plain file
    // of this user. Returns the open descriptor (close-on-exec) or -1.
    static int OpenAppend(const QString &path, QString &error);

    // OpenAppend for `name` in `folder` (made as MakeFolder does) as a stream to append
    // lines to; null with `error` set when refused or failed.
    static std::FILE *OpenAppendStream(const QString &folder, const QString &name, QString &error);

    // The contents of `path` when it is a regular file of at most `maxBytes`; otherwise
    // empty, with `why` saying what was wrong (empty when the file simply does not exist).
    // Opened without blocking, so a FIFO or a device put in its place cannot stall the caller.
    static QByteArray ReadSmall(const QString &path, qint64 maxBytes, QString &why);

    // Writes all of `data` to `fd`, retrying short writes.
    static bool WriteAll(int fd, const char *data, qint64 size);

    // Makes `folder` and its missing parents with mode 0700, then checks it as CheckFolder does.
    static bool MakeFolder(const QString &folder, QString &error);

    // Whether files may be written into `folder`: it must exist, be no link and not be
    // writable by other users; inside the data folder no part below the data folder may be a link.
    static bool CheckFolder(const QString &folder, QString &error);

    // Whether `path` itself is a symbolic link, dangling or not.
    static bool IsLink(const QString &path);

    // Folders below `root` (and `root`) become 0700 and files 0600 where they allowed more;
    // links are neither followed nor changed. Returns the paths that were changed.
    static QStringList Tighten(const QString &root);

    // The programs' data folder (TUNEWRIGHT_DATA_DIR or the per-user data location); not created.
    static QString DataRoot();
};
