// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/LoopbackSetupContent.h"

#include "FittedText.h"
#include "frame/HtmlFile.h"

#include <QTextEdit>
#include <QVBoxLayout>

// Builds a frame with one read-only, fitted text box above a stretch and fills it once, at
// construction, from the given HTML file.
LoopbackSetupContent::LoopbackSetupContent(NavigationContainer &container, const QString &htmlFile, QWidget *parent)
    : QFrame(parent), NavigationInterface(container)
{
    auto *layout = new QVBoxLayout(this);
    m_text = new QTextEdit(this);
    m_text->setObjectName("content");
    m_text->setReadOnly(true);
    FittedText::Apply(m_text);
    layout->addWidget(m_text);
    layout->addStretch(1);
    setStyleSheet("QTextEdit {background: rgb(255,255,255);}"
                  "QTextEdit {border: 0px none rgb(240,240,240);}"
                  "QTextEdit {text-align: center;}");
    QString text;
    // When Read returns false the box stays empty and the page is still built.
    if (HtmlFile::Read(htmlFile, text))
        m_text->setHtml(text);
}
