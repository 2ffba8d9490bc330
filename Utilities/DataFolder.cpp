// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolder.h"

#include "UtilitiesLog.h"
#include "SafeFile.h"

#include <QStringList>

// Makes sure the data root exists, then tightens the permissions of what it holds and logs the
// result.
int DataFolder::Secure()
{
    const QString root = SafeFile::DataRoot();
    QString error;
    if (!SafeFile::MakeFolder(root, error)) {
        TW_LOG(lcFiles, logError, "Data folder not usable: " << error.toStdString());
        // The caller gets the same 0 when nothing needed tightening; only the log line tells the
        // two apart.
        return 0;
    }
    const QStringList changed = SafeFile::Tighten(root);
    // The message reads the first entry, so the list must not be empty.
    if (!changed.isEmpty())
        TW_LOG_TEXT(lcFiles, logError,
                    "Data folder made private: " << changed.size()
                                                 << " files and folders could be read by other users, "
                                                    "now only by their owner (first: "
                                                 << changed.first().toStdString() << ")");
    return changed.size();
}
