// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/SettingsFile.h>

#include <QString>
#include <QStringList>

#include <vector>

// Compares two configurations (a radio, a settings file, a profile) setting by setting,
// in the vocabulary's words; a secret is compared but never shown. Used by `portwise diff`
// and the wizard's "Compare with file…". Stateless.
class SettingsComparison
{
public:
    // Shown for a setting that one side does not have.
    static const QString Absent; // "-"

    struct Row
    {
        QString name;
        QString a;
        QString b;
    };

    // The settings whose values differ, in the vocabulary's order. A setting only one
    // complete side has (radios of two models) differs; one a file leaves out does not; a
    // redacted secret is not compared.
    static std::vector<Row> Differences(const SettingsFile::Content &a, const SettingsFile::Content &b);
    // Aligned lines: a title row with the two labels, then one row per difference.
    static QStringList Lines(const std::vector<Row> &rows, const QString &labelA, const QString &labelB);
};
