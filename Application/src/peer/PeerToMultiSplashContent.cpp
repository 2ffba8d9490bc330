// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToMultiSplashContent.h"

#include "frame/HtmlFile.h"

#include <QTextEdit>
#include <QVBoxLayout>

// Loads its text once, at construction, into a read-only box that the layout stretches over the
// frame; if the read fails, the frame simply shows an empty box.
PeerToMultiSplashContent::PeerToMultiSplashContent(QWidget *parent) : QFrame(parent)
{
    setObjectName("PeerToMultiSplashContent");
    auto *layout = new QVBoxLayout(this);
    auto *text = new QTextEdit(this);
    text->setObjectName("content");
    text->setReadOnly(true);
    layout->addWidget(text);
    QString html;
    if (HtmlFile::Read(HtmlFile::Path("PeerToMultiSplash.html"), html))
        text->setHtml(html);
}
