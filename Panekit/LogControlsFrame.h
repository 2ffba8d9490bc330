// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QFrame>
#include <QString>

#include <string>

class QCheckBox;
class QLineEdit;

// Row of log switches carried by the wizard frame: log window, trace, hex
// formats of the traffic log and the two log file locations. It only emits;
// the main window wires the signals to the loggers.
class PANEKIT_EXPORT LogControlsFrame : public QFrame
{
    Q_OBJECT
public:
    explicit LogControlsFrame(QWidget *parent = nullptr);

    // Shows the current file locations without emitting a change.
    void LogFullPath(const QString &path);
    void LogFullPath(const std::string &path);
    void LogFullPath(const char *path);
    void EventLogFullPath(const QString &path);
    void EventLogFullPath(const std::string &path);
    void EventLogFullPath(const char *path);
    QString LogFullPath() const;
    QString EventLogFullPath() const;

    // Sets the switches without emitting.
    void Trace(bool on);
    void LogWindow(bool on);

signals:
    void ReceiveLogFormatToggled(bool hex);
    void SentLogFormatToggled(bool hex);
    void EventLogLocationChanged(std::string path);
    void LogLocationChanged(std::string path);
    void TraceChanged(bool on);
    void LogWindowToggled(bool on);

private slots:
    void OnLogPathEdited();
    void OnEventLogPathEdited();

private:
    QCheckBox *m_logWindow = nullptr;
    QCheckBox *m_trace = nullptr;
    QCheckBox *m_receiveHex = nullptr;
    QCheckBox *m_sentHex = nullptr;
    QCheckBox *m_showPaths = nullptr;
    QFrame *m_pathsFrame = nullptr;
    QLineEdit *m_logPath = nullptr;
    QLineEdit *m_eventLogPath = nullptr;
    QString m_lastLogPath;
    QString m_lastEventLogPath;
};
