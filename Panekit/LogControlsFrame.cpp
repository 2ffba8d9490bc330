// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogControlsFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Builds a row of check boxes and, below it, a frame with two path fields that the last box shows
// or hides. Box toggles are connected directly, while path edits pass through slots that trim the
// text and compare it with the last known path before reporting it. State set from code is kept
// from being reported back: Trace and LogWindow block their box's signals, and the path setters
// record the path they show.
LogControlsFrame::LogControlsFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName("logControlsFrame");
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    auto *switches = new QHBoxLayout();
    switches->setSpacing(8);
    m_logWindow = new QCheckBox(tr("Log window"), this);
    m_logWindow->setObjectName("logWindowCb");
    m_trace = new QCheckBox(tr("Trace"), this);
    m_trace->setObjectName("traceCb");
    m_trace->setToolTip(tr("Write detailed trace lines to the application log"));
    m_receiveHex = new QCheckBox(tr("Rx hex"), this);
    m_receiveHex->setObjectName("receiveHexCb");
    m_receiveHex->setToolTip(tr("Log received bytes as hexadecimal"));
    m_sentHex = new QCheckBox(tr("Tx hex"), this);
    m_sentHex->setObjectName("sentHexCb");
    m_sentHex->setToolTip(tr("Log sent bytes as hexadecimal"));
    m_showPaths = new QCheckBox(tr("Log files"), this);
    m_showPaths->setObjectName("logPathsCb");
    for (QCheckBox *box : {m_logWindow, m_trace, m_receiveHex, m_sentHex, m_showPaths}) {
        // Never narrower than the label: a larger font widens the row instead of cutting it.
        box->setSizePolicy(QSizePolicy::Minimum, box->sizePolicy().verticalPolicy());
        switches->addWidget(box);
    }
    // Takes up the spare width, so the boxes stay together at the start of the row.
    switches->addStretch(1);
    outer->addLayout(switches);

    m_pathsFrame = new QFrame(this);
    m_pathsFrame->setObjectName("logPathsFrame");
    auto *paths = new QHBoxLayout(m_pathsFrame);
    paths->setContentsMargins(0, 0, 0, 0);
    paths->addWidget(new QLabel(tr("Log:"), m_pathsFrame));
    m_logPath = new QLineEdit(m_pathsFrame);
    m_logPath->setObjectName("logPathEdit");
    paths->addWidget(m_logPath, 1);
    paths->addWidget(new QLabel(tr("Traffic:"), m_pathsFrame));
    m_eventLogPath = new QLineEdit(m_pathsFrame);
    m_eventLogPath->setObjectName("eventLogPathEdit");
    paths->addWidget(m_eventLogPath, 1);
    // Matches the unchecked "Log files" box. toggled fires only on a change, so the two must start
    // in agreement.
    m_pathsFrame->hide();
    outer->addWidget(m_pathsFrame);

    connect(m_logWindow, &QCheckBox::toggled, this, &LogControlsFrame::LogWindowToggled);
    connect(m_trace, &QCheckBox::toggled, this, &LogControlsFrame::TraceChanged);
    connect(m_receiveHex, &QCheckBox::toggled, this, &LogControlsFrame::ReceiveLogFormatToggled);
    connect(m_sentHex, &QCheckBox::toggled, this, &LogControlsFrame::SentLogFormatToggled);
    connect(m_showPaths, &QCheckBox::toggled, m_pathsFrame, &QWidget::setVisible);
    // editingFinished comes from the user's editing, not from setText, so filling the field from
    // code does not run the slot.
    connect(m_logPath, &QLineEdit::editingFinished, this, &LogControlsFrame::OnLogPathEdited);
    connect(m_eventLogPath, &QLineEdit::editingFinished, this, &LogControlsFrame::OnEventLogPathEdited);
}

void LogControlsFrame::LogFullPath(const QString &path)
{
    // Without this record, merely leaving the untouched field would report the path as a change.
    m_lastLogPath = path;
    m_logPath->setText(path);
}
void LogControlsFrame::LogFullPath(const std::string &path)
{
    LogFullPath(QString::fromStdString(path));
}
void LogControlsFrame::LogFullPath(const char *path)
{
    LogFullPath(QString::fromUtf8(path));
}

void LogControlsFrame::EventLogFullPath(const QString &path)
{
    m_lastEventLogPath = path;
    m_eventLogPath->setText(path);
}
void LogControlsFrame::EventLogFullPath(const std::string &path)
{
    EventLogFullPath(QString::fromStdString(path));
}
void LogControlsFrame::EventLogFullPath(const char *path)
{
    EventLogFullPath(QString::fromUtf8(path));
}

QString LogControlsFrame::LogFullPath() const
{
    // Gives the field's present text, which may include typing that has not been reported yet.
    return m_logPath->text();
}
QString LogControlsFrame::EventLogFullPath() const
{
    return m_eventLogPath->text();
}

void LogControlsFrame::Trace(bool on)
{
    // setChecked would otherwise emit toggled and pass the caller's own setting on to
    // TraceChanged. The blocker lifts when the method returns.
    const QSignalBlocker blocker(m_trace);
    m_trace->setChecked(on);
}

void LogControlsFrame::LogWindow(bool on)
{
    const QSignalBlocker blocker(m_logWindow);
    m_logWindow->setChecked(on);
}

void LogControlsFrame::OnLogPathEdited()
{
    const QString path = m_logPath->text().trimmed();
    // editingFinished also fires on focus loss; only a real change moves the log.
    if (path.isEmpty() || path == m_lastLogPath)
        return;
    // Stored before the signal goes out, so another editingFinished for the same text stops at the
    // check above. With "/a.log" recorded, typing " /b.log " reports "/b.log" once.
    m_lastLogPath = path;
    emit LogLocationChanged(path.toStdString());
}

void LogControlsFrame::OnEventLogPathEdited()
{
    // Trimmed and compared like the log path, but against its own record, so an edit in one field
    // does not affect the other. An emptied field reports nothing and the recorded path stays.
    const QString path = m_eventLogPath->text().trimmed();
    if (path.isEmpty() || path == m_lastEventLogPath)
        return;
    m_lastEventLogPath = path;
    emit EventLogLocationChanged(path.toStdString());
}
