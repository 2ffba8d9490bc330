// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/SplashHeader.h"

#include "FittedText.h"
#include "frame/HtmlFile.h"

#include <QTextEdit>
#include <QVBoxLayout>

// Shows the welcome header from an HTML file in a read-only text that fills the frame; if the file
// cannot be read, the text stays empty and the widget still works.
SplashHeader::SplashHeader(QWidget *parent) : QFrame(parent)
{
    setObjectName("SplashHeader");
    setStyleSheet("QFrame {border: 1px none rgb(110,0,0); }");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_welcome = new QTextEdit(this);
    m_welcome->setObjectName("welcome");
    m_welcome->setReadOnly(true);
    FittedText::Apply(m_welcome);
    layout->addWidget(m_welcome);
    QString text;
    if (HtmlFile::Read(HtmlFile::Path("SplashHeader.html"), text))
        m_welcome->setHtml(text);
}
