// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/SettingsComparison.h>

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QTableWidget;

// Shows the settings that differ between a radio and a file, one row each, in the
// settings' own words (values from the file shown as plain text, never as markup). Made
// by the manual page for one comparison; deletes itself when closed.
class SettingsComparisonDialog : public QDialog
{
    Q_OBJECT

public:
    SettingsComparisonDialog(const std::vector<SettingsComparison::Row> &rows, const QString &radioLabel,
                             const QString &fileLabel, QWidget *parent = nullptr);
    // A file that could not be compared: the reason instead of the table.
    SettingsComparisonDialog(const QString &problem, QWidget *parent = nullptr);

    QTableWidget *Table() const { return m_table; }
    QLabel *Summary() const { return m_summary; }

private:
    void Build();

    QLabel *m_summary = nullptr;
    QTableWidget *m_table = nullptr;
};
