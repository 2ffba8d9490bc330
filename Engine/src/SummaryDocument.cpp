// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/SummaryDocument.h>

#include "Device.h"
#include <tunewright/engine/RadioPanel.h>

#include <QDate>

namespace {

// Builds a summary of radios by filling HTML templates. RadioBlocks fills the block template once
// for each slot and joins the results, and Document sets such content into the page template. The
// two markers bound the parts that WithoutOptional cuts, and have to match the template character
// for character, including the space before the closing arrow in the first one.
const QString kStartOptional = QStringLiteral("<!--START OPTIONAL VALUES -->");
const QString kEndOptional = QStringLiteral("<!--END OPTIONAL VALUES-->");

QString Escaped(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

} // namespace

QString SummaryDocument::Fill(const QString &text, const QMap<QString, QString> &values)
{
    return RadioPanel::Fill(text, values);
}

QString SummaryDocument::WithoutOptional(const QString &block)
{
    QString out = block;
    int start = out.indexOf(kStartOptional);
    while (start >= 0) {
        const int end = out.indexOf(kEndOptional, start + kStartOptional.size());
        // A start marker without an end leaves the rest of the block as it is.
        if (end < 0)
            break;
        // Takes out both markers too. With the start at 10 and the 26-character end marker at 60,
        // 76 characters go.
        out.remove(start, end + kEndOptional.size() - start);
        // What followed the cut now begins at start, so the search resumes there.
        start = out.indexOf(kStartOptional, start);
    }
    return out;
}

QString SummaryDocument::RadioBlocks(const QString &blockTemplate, const QString &label, const QList<DevicePtr> &radios,
                                     bool hideOptional)
{
    QString result;
    if (blockTemplate.isEmpty())
        return result;
    for (const DevicePtr &radio : radios) {
        QMap<QString, QString> values;
        if (radio) {
            values = RadioPanel::Of(*radio);
            // Only the label is escaped here; the title is appended just as RadioPanel::Of gave
            // it.
            values["%PARTTITLE%"] = label.toHtmlEscaped() + values.value("%PARTTITLE%");
            // A summary records the rate the radio keeps, which its memory names.
            values["%BAUD%"] = Escaped(radio->BaudRate());
        } else {
            // An empty slot: the radio's values are not known.
            for (const char *name : {"%PARTTITLE%", "%BAUD%", "%SYSTEMID%", "%CHANNELID%", "%STATE%"})
                values[QString::fromLatin1(name)] = QStringLiteral("Uknown");
            for (const char *name : {"%PARITY%", "%BROADCAST%", "%AUTODESTINATION%"})
                values[QString::fromLatin1(name)] = QStringLiteral("Unknown");
        }
        const QString block = Fill(blockTemplate, values);
        result += hideOptional ? WithoutOptional(block) : block;
    }
    return result;
}

QString SummaryDocument::Document(const QString &documentTemplate, int sources, int targets, const QString &content)
{
    if (documentTemplate.isEmpty())
        return content;
    QMap<QString, QString> values;
    values["%DATE%"] = QDate::currentDate().toString(Qt::TextDate).toHtmlEscaped();
    // One source with three targets is multipoint, with a total of 4; one with one is point to
    // point.
    values["%NETWORKTYPE%"] =
        (sources > 1 || targets > 1) ? QStringLiteral("Point To Multipoint") : QStringLiteral("Point To Point");
    values["%TOTAL%"] = QString::number(sources + targets);
    // Inserted without escaping, because it is markup already.
    values["%CONTENT%"] = content;
    return Fill(documentTemplate, values);
}
