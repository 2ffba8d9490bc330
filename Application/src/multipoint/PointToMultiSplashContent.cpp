// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiSplashContent.h"

#include "frame/HtmlFile.h"

#include <QTextEdit>
#include <QVBoxLayout>

// Shows the point-to-multipoint introduction from an HTML file in a read-only text; if reading
// fails, the text stays empty and the page can still be passed.
PointToMultiSplashContent::PointToMultiSplashContent(QWidget *parent) : QFrame(parent)
{
    setObjectName("PointToMultiSplashContent");
    auto *layout = new QVBoxLayout(this);
    auto *text = new QTextEdit(this);
    text->setObjectName("content");
    text->setReadOnly(true);
    layout->addWidget(text);
    QString html;
    if (HtmlFile::Read(HtmlFile::Path("PointToMultipointSplash.html"), html))
        text->setHtml(html);
}
