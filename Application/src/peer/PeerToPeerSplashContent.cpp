// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToPeerSplashContent.h"

#include "frame/HtmlFile.h"

#include <QTextEdit>
#include <QVBoxLayout>

// Displays a fixed HTML text that the user can scroll but not edit; a failed read leaves the box
// empty instead of stopping the wizard page from opening.
PeerToPeerSplashContent::PeerToPeerSplashContent(QWidget *parent) : QFrame(parent)
{
    setObjectName("PeerToPeerSplashContent");
    auto *layout = new QVBoxLayout(this);
    auto *text = new QTextEdit(this);
    text->setObjectName("content");
    text->setReadOnly(true);
    layout->addWidget(text);
    QString html;
    if (HtmlFile::Read(HtmlFile::Path("PeerToPeerSplash.html"), html))
        text->setHtml(html);
}
