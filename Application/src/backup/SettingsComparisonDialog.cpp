// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/SettingsComparisonDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Both constructors call Build() first, since it creates the label and the table that they then
// fill or hide. One shows a row for each difference, the other only a reason. The dialog keeps no
// reference to the rows, as their text is copied into table items.
SettingsComparisonDialog::SettingsComparisonDialog(const std::vector<SettingsComparison::Row> &rows,
                                                   const QString &radioLabel, const QString &fileLabel, QWidget *parent)
    : QDialog(parent)
{
    Build();
    m_summary->setText(rows.empty() ? QStringLiteral("The radio and the file have the same settings.")
                                    : QStringLiteral("%1 setting(s) differ:").arg(rows.size()));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Setting"), radioLabel, fileLabel});
    // The rows must exist before setItem() is called, because items go only into cells that are
    // there. The table owns the items afterwards.
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const SettingsComparison::Row &row = rows[static_cast<size_t>(i)];
        m_table->setItem(i, 0, new QTableWidgetItem(row.name));
        m_table->setItem(i, 1, new QTableWidgetItem(row.a));
        m_table->setItem(i, 2, new QTableWidgetItem(row.b));
    }
    // With no differences the summary says it all, so the empty table is hidden.
    m_table->setVisible(!rows.empty());
    m_table->resizeColumnsToContents();
}

SettingsComparisonDialog::SettingsComparisonDialog(const QString &problem, QWidget *parent) : QDialog(parent)
{
    Build();
    m_summary->setText(QStringLiteral("This file cannot be compared: %1").arg(problem));
    m_table->hide();
}

void SettingsComparisonDialog::Build()
{
    setObjectName("compareDialog");
    setWindowTitle(QStringLiteral("Compare with file"));
    // The dialog frees itself on closing, so it has to be created with new, and a pointer to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName("compareSummary");
    // Text from a file is shown as it is, never interpreted.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    // Three columns to match the header labels: setting, radio, file. The rows are added by the
    // constructor that has differences to show.
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName("differencesTable");
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName("compareClose");
    // The Close button has the reject role, so pressing it emits rejected() and not accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 360);
}
