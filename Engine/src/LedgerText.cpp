// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/LedgerText.h>

#include <QJsonArray>

#include <algorithm>

namespace {

// Makes one CSV cell. The apostrophe goes in before the quoting, so it ends up inside the quotes:
// =a,b becomes "'=a,b".
QString CsvField(const QString &text)
{
    // A cell a spreadsheet would run as a formula is kept as text.
    QString t = text;
    if (!t.isEmpty() && QStringLiteral("=+-@").contains(t.front()))
        t.prepend(QLatin1Char('\''));
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')) ||
        t.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair is added, otherwise the outer pair would
        // be doubled too. The text 5" becomes "5""".
        t.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + t + QLatin1Char('"');
    }
    return t;
}

QJsonObject SettingsObject(const QVariantMap &settings)
{
    return QJsonObject::fromVariantMap(settings);
}

} // namespace

// The names pair with the cells of Row by position, so a column added here needs its value at the
// same place there. Csv writes them without CsvField, so they must stay free of commas and quotes.
QStringList LedgerText::Columns()
{
    return {QStringLiteral("id"),        QStringLiteral("time"),     QStringLiteral("station"), QStringLiteral("user"),
            QStringLiteral("operation"), QStringLiteral("port"),     QStringLiteral("mac"),     QStringLiteral("model"),
            QStringLiteral("identity"),  QStringLiteral("firmware"), QStringLiteral("outcome")};
}

QStringList LedgerText::Row(const LedgerEvent &e)
{
    return {QString::number(e.id),
            e.time.toUTC().toString(Qt::ISODate),
            e.station,
            e.user,
            e.operation,
            e.port,
            e.mac,
            e.model,
            e.identity,
            e.firmware,
            e.outcome};
}

// Writes a header line and one line per event: the cells of Row, then both settings maps and the
// snapshot. Lines end in CRLF, the last one included, and an empty list still gives the header.
QString LedgerText::Csv(const QList<LedgerEvent> &events)
{
    QStringList lines;
    QStringList header = Columns();
    header << QStringLiteral("settings_before") << QStringLiteral("settings_after") << QStringLiteral("snapshot");
    lines << header.join(QLatin1Char(','));
    for (const LedgerEvent &e : events) {
        QStringList cells;
        for (const QString &cell : Row(e))
            cells << CsvField(cell);
        // Flattens a map into one cell in key order, so a=1 and b=2 become "a=1 b=2"; an empty map
        // gives an empty cell.
        auto settings = [](const QVariantMap &m) {
            QStringList parts;
            for (auto it = m.begin(); it != m.end(); ++it)
                parts << it.key() + QLatin1Char('=') + it.value().toString();
            return parts.join(QLatin1Char(' '));
        };
        cells << CsvField(settings(e.settingsBefore)) << CsvField(settings(e.settingsAfter)) << CsvField(e.snapshot);
        lines << cells.join(QLatin1Char(','));
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Holds more than a CSV line: the version, the key flag, the image hashes, the undo link and the
// details appear only here, and the time keeps its milliseconds.
QJsonObject LedgerText::Json(const LedgerEvent &e)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), e.id);
    o.insert(QStringLiteral("time"), e.time.toUTC().toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("station"), e.station);
    o.insert(QStringLiteral("user"), e.user);
    o.insert(QStringLiteral("version"), e.version);
    o.insert(QStringLiteral("operation"), e.operation);
    o.insert(QStringLiteral("port"), e.port);
    o.insert(QStringLiteral("mac"), e.mac);
    o.insert(QStringLiteral("model"), e.model);
    o.insert(QStringLiteral("identity"), e.identity);
    o.insert(QStringLiteral("firmware"), e.firmware);
    // Both settings objects are written even when empty, unlike undo_event and details, which are
    // left out when there is nothing to tell.
    o.insert(QStringLiteral("settings_before"), SettingsObject(e.settingsBefore));
    o.insert(QStringLiteral("settings_after"), SettingsObject(e.settingsAfter));
    o.insert(QStringLiteral("encryption_key_changed"), e.keyChanged);
    o.insert(QStringLiteral("image_before_sha256"), e.imageBefore);
    o.insert(QStringLiteral("image_after_sha256"), e.imageAfter);
    o.insert(QStringLiteral("snapshot"), e.snapshot);
    o.insert(QStringLiteral("outcome"), e.outcome);
    if (e.undoEvent > 0)
        o.insert(QStringLiteral("undo_event"), e.undoEvent);
    if (!e.details.isEmpty())
        o.insert(QStringLiteral("details"), QJsonObject::fromVariantMap(e.details));
    return o;
}

// Lays the settings out as a text table, one line per name, with a star before those that changed.
// The names from before come first, followed by those found only after.
QStringList LedgerText::SideBySide(const LedgerEvent &e)
{
    QStringList names = e.settingsBefore.keys();
    for (const QString &k : e.settingsAfter.keys())
        if (!names.contains(k))
            names << k;
    int width = 0;
    // Starts at the length of the heading "before", so the column is never narrower than its
    // title; a value of 8 characters widens it to 8.
    int beforeWidth = 6;
    for (const QString &n : names) {
        width = std::max(width, n.size());
        beforeWidth = std::max(beforeWidth, e.settingsBefore.value(n).toString().size());
    }
    QStringList lines;
    // A negative width pads on the right, which aligns the text left. The two leading spaces stand
    // over the star and the space of the rows below.
    lines << QStringLiteral("  %1  %2  %3")
                 .arg(QStringLiteral("setting"), -width)
                 .arg(QStringLiteral("before"), -beforeWidth)
                 .arg(QStringLiteral("after"));
    for (const QString &n : names) {
        const QString before = e.settingsBefore.value(n).toString();
        const QString after = e.settingsAfter.value(n).toString();
        // An empty after map means there is nothing to compare, so no row gets a star. Otherwise a
        // name missing on one side reads as empty text: 10 before and nothing after counts as a
        // change.
        const bool changed = !e.settingsAfter.isEmpty() && before != after;
        lines << QStringLiteral("%1 %2  %3  %4")
                     .arg(changed ? QLatin1Char('*') : QLatin1Char(' '))
                     .arg(n, -width)
                     .arg(before, -beforeWidth)
                     .arg(after);
    }
    // The key gets its own line because only the fact of its change is held in keyChanged, not a
    // value to put in the table.
    if (e.keyChanged)
        lines << QStringLiteral("* encryption_key changed (not recorded)");
    return lines;
}
