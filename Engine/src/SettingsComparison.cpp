// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/SettingsComparison.h>

#include <tunewright/engine/RadioSettings.h>

#include <algorithm>

// Compares two sets of settings and lays out the differences as a text table. Differences walks
// the known setting names in their fixed order, normalizes both values and keeps a row where they
// differ. Lines then pads such rows into columns. Absent fills the side that has no value, and for
// a secret setting a row says only that the keys differ.
const QString SettingsComparison::Absent = QStringLiteral("-");

std::vector<SettingsComparison::Row> SettingsComparison::Differences(const SettingsFile::Content &a,
                                                                     const SettingsFile::Content &b)
{
    std::vector<Row> rows;
    for (const QString &name : RadioSettings::Names()) {
        const SettingsFile::Entry *ea = a.Setting(name);
        const SettingsFile::Entry *eb = b.Setting(name);
        // A file that leaves a setting out leaves it as it is: no difference.
        if ((!ea && !eb) || (!ea && !a.complete) || (!eb && !b.complete))
            continue;
        const QString va = ea ? RadioSettings::Normalized(name, ea->value) : Absent;
        const QString vb = eb ? RadioSettings::Normalized(name, eb->value) : Absent;
        if (RadioSettings::IsSecret(name)) {
            // A redacted key is unknown: it can be neither equal nor different.
            if (va == RadioSettings::Redacted || vb == RadioSettings::Redacted || va == vb)
                continue;
            rows.push_back(
                {name, ea ? QStringLiteral("(a key)") : Absent, eb ? QStringLiteral("(another key)") : Absent});
            continue;
        }
        if (va != vb)
            rows.push_back({name, va, vb});
    }
    return rows;
}

QStringList SettingsComparison::Lines(const std::vector<Row> &rows, const QString &labelA, const QString &labelB)
{
    // Seven is the length of the heading "setting", so the column is never narrower than its own
    // title.
    int nameWidth = 7;
    int aWidth = labelA.size();
    for (const Row &r : rows) {
        nameWidth = std::max(nameWidth, static_cast<int>(r.name.size()));
        aWidth = std::max(aWidth, static_cast<int>(r.a.size()));
    }
    QStringList lines;
    // A negative width pads on the right. With "auto_destination" (16 characters) as the longest
    // name, "role" is followed by 12 spaces before the gap.
    lines << QStringLiteral("%1  %2  %3").arg(QStringLiteral("setting"), -nameWidth).arg(labelA, -aWidth).arg(labelB);
    for (const Row &r : rows)
        lines << QStringLiteral("%1  %2  %3").arg(r.name, -nameWidth).arg(r.a, -aWidth).arg(r.b);
    return lines;
}
