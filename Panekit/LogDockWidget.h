// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"
#include "TarsenDockable.h"

#include <QString>

class QPlainTextEdit;

// Dock that shows the tail of the application log. Load() rereads the file; as a window sink
// of LogRoute it gets each new line by Append, queued to its own (the GUI) thread. Owned by
// the main window.
class PANEKIT_EXPORT LogDockWidget : public TarsenDockable
{
    Q_OBJECT
public:
    explicit LogDockWidget(QWidget *parent = nullptr);
    ~LogDockWidget() override;

    void Load() override;
    // File shown; empty (the default) means the application log's current location.
    void LogFile(const QString &path) { m_file = path; }
    QString LogFile() const;
    QString Text() const;

public slots:
    // One finished log line at the end of the view.
    void Append(const QString &line);

private:
    QPlainTextEdit *m_view = nullptr;
    QString m_file;
};
