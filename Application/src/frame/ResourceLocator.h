// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Finds the folder that holds the program's page texts ("html") and help texts
// ("Help"): beside the executable in a build, "../share/tunewright" once installed.
// main uses it once, before anything reads a file, and makes that folder current.
class ResourceLocator
{
public:
    explicit ResourceLocator(const QString &programDir);

    // The folders looked at, in order.
    QStringList Candidates() const;
    // The first candidate holding both folders; empty when none does.
    QString Locate() const;
    // Why the program cannot start, naming where it looked.
    QString MissingMessage() const;

    // The folder of the running executable (argv0 only if /proc is unavailable).
    static QString ProgramDir(const char *argv0);
    // Makes dir the working directory. Relative paths the user gave through the
    // environment are made absolute first, so they keep meaning what they meant.
    static bool Enter(const QString &dir);

private:
    QString m_programDir;
};
