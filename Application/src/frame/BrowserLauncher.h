// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Opens a local file in the desktop's web browser through the system's opener
// (xdg-open, else x-www-browser or sensible-browser found on PATH) and says whether
// that worked: no opener, an opener that cannot start, or one that gives up (no
// browser behind it) all end in Failed with a reason a person can act on. Owned by
// the page that offers the browser; the opener process outlives it when the browser
// keeps it running. User-interface thread.
class BrowserLauncher : public QObject
{
    Q_OBJECT

public:
    explicit BrowserLauncher(QObject *parent = nullptr);

    // The programs tried, in order.
    static QStringList Openers();
    // The first opener found on PATH, or empty.
    static QString FindOpener();

    // Starts opening `path`; Opened or Failed follows from the event loop.
    void Open(const QString &path);

signals:
    void Opened(QString path);
    void Failed(QString path, QString reason);
};
