// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/PageTitle.h"

#include "FittedText.h"
#include "frame/HtmlFile.h"

#include <QFrame>
#include <QTextEdit>

// Creates a read-only, frameless title box that FittedText sizes, then fills it from the file; the
// caller gets a pointer that its parent owns.
QTextEdit *PageTitle::Create(const QString &htmlFile, QWidget *parent)
{
    auto *title = new QTextEdit(parent);
    title->setObjectName("title");
    title->setReadOnly(true);
    title->setFrameShape(QFrame::NoFrame);
    FittedText::Apply(title);
    QString text;
    if (HtmlFile::Read(htmlFile, text))
        title->setHtml(text);
    return title;
}
