// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/TextPanelContent.h"

#include "FittedText.h"
#include "frame/HtmlFile.h"

#include <QTextEdit>
#include <QVBoxLayout>

// Builds a page content from a title box and an optional content box, filling both from HTML
// files. The object names set here are the ones the style sheet selects by, so the two must change
// together. The content file's text is kept in m_contentHtml, and FillContent starts from that
// unchanged copy, so it can run again with other values.
TextPanelContent::TextPanelContent(NavigationContainer &container, const QString &titleFile, const QString &contentFile,
                                   QWidget *parent)
    : QFrame(parent), NavigationInterface(container)
{
    setObjectName(metaObject()->className());
    m_layout = new QVBoxLayout(this);

    auto *titleContainer = new QFrame(this);
    titleContainer->setObjectName("titleContainer");
    auto *titleLayout = new QVBoxLayout(titleContainer);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new QTextEdit(titleContainer);
    m_title->setObjectName("title");
    m_title->setReadOnly(true);
    FittedText::Apply(m_title);
    titleLayout->addWidget(m_title);
    m_layout->addWidget(titleContainer);

    QString style = "QFrame#titleContainer { border: 1px none red; } QTextEdit#title { border: 1px none red; }";
    QString text;
    if (HtmlFile::Read(titleFile, text))
        m_title->setHtml(text);

    if (!contentFile.isEmpty()) {
        m_content = new QTextEdit(this);
        m_content->setObjectName("content");
        m_content->setReadOnly(true);
        m_layout->addWidget(m_content, 1);
        style += " QTextEdit#content { border: 1px none red; }";
        if (HtmlFile::Read(contentFile, m_contentHtml))
            m_content->setHtml(m_contentHtml);
    } else {
        // Without a content box the stretch takes the spare height and keeps the title at the top.
        m_layout->addStretch(1);
    }
    setStyleSheet(style);
}

void TextPanelContent::FillContent(const QMap<QString, QString> &values)
{
    if (!m_content || m_contentHtml.isEmpty())
        return;
    QString html = m_contentHtml;
    // Values are escaped before they go in: "a<b" becomes "a&lt;b" and shows as text, not as
    // markup.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        html.replace(it.key(), it.value().toHtmlEscaped());
    m_content->setHtml(html);
}
