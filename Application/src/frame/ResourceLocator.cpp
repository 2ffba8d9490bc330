// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ResourceLocator.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Finds the folder that holds the program's page and help texts and makes it the working
// directory. Locate takes the first entry of Candidates that passes HoldsResources, and
// MissingMessage lists those same candidates for the case where none did. Enter rewrites the
// environment variables before it changes directory, because relative names in them would point
// elsewhere afterwards.
const char *const folders[] = {"html", "Help"};

bool HoldsResources(const QString &dir)
{
    for (const char *folder : folders)
        if (!QFileInfo(dir + "/" + folder).isDir())
            return false;
    return true;
}

// A relative name in an environment variable is resolved against the folder the
// program was started from; an empty one stays empty.
void Anchor(const char *variable, const QDir &start, bool pathList)
{
    if (!qEnvironmentVariableIsSet(variable))
        return;
    const QString value = qEnvironmentVariable(variable);
    // Only a path list is split at colons: started from /home/x, "a:/b" becomes "/home/x/a:/b". A
    // single name keeps a colon that is part of it.
    QStringList parts = pathList ? value.split(':') : QStringList{value};
    for (QString &part : parts)
        if (!part.isEmpty() && QDir::isRelativePath(part))
            part = QDir::cleanPath(start.absoluteFilePath(part));
    qputenv(variable, parts.join(':').toLocal8Bit());
}

} // namespace

ResourceLocator::ResourceLocator(const QString &programDir)
    : m_programDir(QDir::cleanPath(QDir(programDir).absolutePath()))
{}

QStringList ResourceLocator::Candidates() const
{
    // For a program in /usr/bin the second candidate is /usr/share/tunewright, since cleanPath
    // folds the "..".
    return {m_programDir, QDir::cleanPath(m_programDir + "/../share/tunewright")};
}

QString ResourceLocator::Locate() const
{
    for (const QString &dir : Candidates())
        if (HoldsResources(dir))
            return dir;
    return QString();
}

QString ResourceLocator::MissingMessage() const
{
    return QStringLiteral("Tunewright cannot start: its page texts and help texts (the folders \"html\" and "
                          "\"Help\") are in none of these folders:\n  %1\nReinstall Tunewright, or start it from "
                          "the folder it was built in.")
        .arg(QDir::toNativeSeparators(Candidates().join("\n  ")));
}

QString ResourceLocator::ProgramDir(const char *argv0)
{
    // This link leads to the running binary even when argv0 is a bare name that the shell found
    // through PATH.
    const QFileInfo self("/proc/self/exe");
    if (self.exists())
        return QFileInfo(self.canonicalFilePath()).absolutePath();
    return QFileInfo(QString::fromLocal8Bit(argv0 ? argv0 : "")).absolutePath();
}

bool ResourceLocator::Enter(const QString &dir)
{
    const QDir start = QDir::current();
    Anchor("TUNEWRIGHT_DATA_DIR", start, false);
    Anchor("TUNEWRIGHT_SETTINGS_FILE", start, false);
    Anchor("TUNEWRIGHT_EXTRA_PORTS", start, true);
    return QDir::setCurrent(dir);
}
