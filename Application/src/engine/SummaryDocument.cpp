// SPDX-License-Identifier: GPL-3.0-or-later
#include "SummaryDocument.h"

#include "CloneRules.h"
#include "SettingText.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Both markers are compared character by character with the template text, including the space
// before the arrow that only the start marker has.
const QString kStartOptional = QStringLiteral("<!--START OPTIONAL VALUES -->");
const QString kEndOptional = QStringLiteral("<!--END OPTIONAL VALUES-->");

QString Escaped(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

} // namespace

// Replaces known placeholders in one pass over the template. Inserted values are not scanned
// again, so a radio text that happens to contain %MAC% stays as it is. For A%MAC%B the pass copies
// A, adds the value, moves to position 6 and ends by copying B.
QString SummaryDocument::Fill(const QString &text, const QMap<QString, QString> &values)
{
    static const QRegularExpression placeholder(QStringLiteral("%[A-Z]+%"));
    QString out;
    int from = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const auto found = values.constFind(match.captured(0));
        // The copy position is left alone, so an unknown placeholder goes out unchanged with the
        // next stretch of text.
        if (found == values.constEnd())
            continue;
        out += text.midRef(from, match.capturedStart() - from);
        out += found.value();
        from = match.capturedEnd();
    }
    out += text.midRef(from);
    return out;
}

QString SummaryDocument::WithoutOptional(const QString &block)
{
    QString out = block;
    int start = out.indexOf(kStartOptional);
    while (start >= 0) {
        const int end = out.indexOf(kEndOptional, start + kStartOptional.size());
        // A start marker without an end marker stops the removal, and the rest of the block is
        // kept rather than cut away.
        if (end < 0)
            break;
        out.remove(start, end + kEndOptional.size() - start);
        // The text after the removed part has moved up to this position, so the search goes on
        // from here and finds a section that follows directly.
        start = out.indexOf(kStartOptional, start);
    }
    return out;
}

QString SummaryDocument::RadioBlocks(const QString &blockTemplate, const QString &label,
                                     const QList<DevicePtr> &radios, bool hideOptional)
{
    QString result;
    if (blockTemplate.isEmpty())
        return result;
    // Each radio yields one block in list order, and an empty slot yields a block as well, so the
    // blocks stay in step with the slots.
    for (const DevicePtr &radio : radios) {
        QMap<QString, QString> values;
        if (radio) {
            values["%ROLE%"] = SettingText::Role(CloneRules::RoleOf(*radio));
            values["%PARTTITLE%"] = label.toHtmlEscaped() + Escaped(radio->Family());
            values["%MAC%"] = Escaped(Device::MacText(radio->MacAddress()));
            values["%BAUD%"] = Escaped(radio->BaudRate());
            values["%SYSTEMID%"] = QString::number(radio->SystemId());
            values["%CHANNELID%"] = QString::number(radio->RfChannel());
            values["%PARITY%"] = SettingText::Switch(radio->ParityMode());
            values["%BROADCAST%"] = SettingText::Switch(radio->Broadcast());
            values["%AUTODESTINATION%"] = SettingText::Switch(radio->AutoDestination());
        } else {
            // An empty slot: the radio's values are not known.
            for (const char *name : {"%PARTTITLE%", "%BAUD%", "%SYSTEMID%", "%CHANNELID%", "%STATE%"})
                values[QString::fromLatin1(name)] = QStringLiteral("Uknown");
            for (const char *name : {"%PARITY%", "%BROADCAST%", "%AUTODESTINATION%"})
                values[QString::fromLatin1(name)] = QStringLiteral("Unknown");
        }
        // The values go in first and the optional sections are cut afterwards, so placeholders
        // inside a section vanish with it.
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
    // One radio on each side is point to point; a second on either side makes it multipoint. One
    // source and three targets give multipoint and a total of 4.
    values["%NETWORKTYPE%"] = (sources > 1 || targets > 1) ? QStringLiteral("Point To Multipoint")
                                                            : QStringLiteral("Point To Point");
    values["%TOTAL%"] = QString::number(sources + targets);
    // The content is already HTML, so it is inserted without escaping, unlike the radio texts
    // inside it.
    values["%CONTENT%"] = content;
    return Fill(documentTemplate, values);
}
