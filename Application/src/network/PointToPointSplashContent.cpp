// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/PointToPointSplashContent.h"

#include "frame/HtmlFile.h"

#include <QTextEdit>
#include <QVBoxLayout>

// Shows an HTML file in a read-only text box laid out over the whole frame; when HtmlFile::Read
// returns false, the box stays empty and the frame is still usable.
PointToPointSplashContent::PointToPointSplashContent(QWidget *parent) : QFrame(parent)
{
    setObjectName("PointToPointSplashContent");
    auto *layout = new QVBoxLayout(this);
    auto *text = new QTextEdit(this);
    text->setObjectName("content");
    text->setReadOnly(true);
    layout->addWidget(text);
    QString html;
    if (HtmlFile::Read(HtmlFile::Path("PointToPointSplash.html"), html))
        text->setHtml(html);
}
