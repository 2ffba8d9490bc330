// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogDockWidget.h"

#include "LoggerTS.h"
#include "LogRoute.h"

#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {
// Only the end of a long log is of interest in the dock.
constexpr qint64 tailBytes = 256 * 1024;
// Lines kept in the view while they arrive one by one.
constexpr int keptLines = 5000;
} // namespace

// The line limit also holds for text set by Load(), so a file tail with more than 5000 lines is
// shown from its last 5000 on.
LogDockWidget::LogDockWidget(QWidget *parent) : TarsenDockable(tr("Log"), parent)
{
    setObjectName("logDock");
    m_view = new QPlainTextEdit(this);
    m_view->setObjectName("logView");
    m_view->setReadOnly(true);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_view->setMaximumBlockCount(keptLines);
    setWidget(m_view);
}

LogDockWidget::~LogDockWidget()
{
    // The route must not go on holding a pointer to a dock that is being destroyed.
    LogRoute::RemoveWindowSink(this);
}

void LogDockWidget::Append(const QString &line)
{
    QScrollBar *bar = m_view->verticalScrollBar();
    // Taken before the append, which can raise the maximum. A view at its end follows the new
    // line, while a reader who has scrolled up is not pulled down.
    const bool atEnd = bar->value() == bar->maximum();
    m_view->appendPlainText(line);
    if (atEnd)
        bar->setValue(bar->maximum());
}

QString LogDockWidget::LogFile() const
{
    // Worked out at each call, so with no file set the dock follows a log that has moved.
    return m_file.isEmpty() ? QString::fromStdString(LoggerTS::Instance().LogLocation()) : m_file;
}

QString LogDockWidget::Text() const
{
    return m_view->toPlainText();
}

void LogDockWidget::Load()
{
    QFile file(LogFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_view->setPlainText(tr("The log file %1 cannot be read.").arg(file.fileName()));
        return;
    }
    const qint64 size = file.size();
    if (size > tailBytes) {
        // A 300 KB file is read from byte 45056 (307200 - 262144). That is usually mid-line,
        // perhaps inside a UTF-8 character, so reading resumes after the next line break.
        file.seek(size - tailBytes);
        file.readLine(); // drop the partial first line
    }
    m_view->setPlainText(QString::fromUtf8(file.readAll()));
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
}
