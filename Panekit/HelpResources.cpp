// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpResources.h"

#include <QFile>

namespace {
// Help files are short texts; a huge file is not one.
constexpr qint64 maxHelpBytes = 256 * 1024;
} // namespace

// An empty title keeps the one already set, so later calls can add body text alone. The text is
// joined on as it stands, without a separator.
void HelpResources::InsertText(const QString &title, const QString &text)
{
    if (!title.isEmpty())
        m_title = title;
    m_text += text;
}

bool HelpResources::InsertTextResource(const QString &title, const QString &path)
{
    if (!title.isEmpty())
        m_title = title;
    QFile file(path);
    if (path.isEmpty() || !file.exists() || file.size() > maxHelpBytes ||
        !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Text mode has turned CRLF line ends into single newlines, which the paragraph split in
    // Html() relies on.
    const QString body = QString::fromUtf8(file.readAll());
    // Help files start on their own paragraph below the title.
    if (!m_text.isEmpty() || !m_title.isEmpty())
        m_text += (m_text.endsWith('\n') ? "\n" : "\n\n");
    m_text += body;
    return true;
}

QString HelpResources::Html() const
{
    QString html;
    if (!m_title.isEmpty())
        html += "<p><b>" + m_title.trimmed().toHtmlEscaped() + "</b></p>";
    const QString body = m_text.trimmed();
    if (!body.isEmpty()) {
        // A blank line parts paragraphs and a lone newline stays inside one: "a\nb\n\nc" gives two
        // paragraphs, the first broken between a and b.
        const QStringList paragraphs = body.split(QStringLiteral("\n\n"));
        for (const QString &paragraph : paragraphs) {
            QString escaped = paragraph.trimmed().toHtmlEscaped();
            // Must follow the escaping, or the inserted break would itself be escaped and shown as
            // text.
            escaped.replace('\n', "<br>");
            html += "<p>" + escaped + "</p>";
        }
    }
    return html;
}

void HelpResources::Clear()
{
    m_title.clear();
    m_text.clear();
}
