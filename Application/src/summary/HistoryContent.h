// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QPointer>

class DevicesFound;
class Ledger;
class LedgerTableModel;
class NavigationContainer;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The History page's content: the ledger's events in a filterable table, the selected
// radio's timeline, the selected event's settings before and after, CSV export, and for
// a write "Restore the settings from before this write", which hands its snapshot to the
// restore workflow. Reads the ledger only. Created by HistoryPage; owned by the frame.
class HistoryContent : public QFrame
{
    Q_OBJECT

public:
    HistoryContent(NavigationContainer &container, DevicesFound *found, Ledger &ledger, QWidget *parent = nullptr);

    LedgerTableModel *Model() const { return m_model; }
    // The event of the selected row; 0 when none.
    qint64 SelectedEvent() const;
    // Writes the events the filter shows to `path` as CSV; false with the reason shown.
    bool ExportCsv(const QString &path);

public slots:
    void FilterChanged();
    void SelectionChanged();
    void ExportActivated();
    void RestoreActivated();

private:
    void ShowStatus();

    NavigationContainer &m_container;
    DevicesFound *m_found = nullptr;
    Ledger &m_ledger;
    LedgerTableModel *m_model = nullptr;
    QLineEdit *m_mac = nullptr;
    QLineEdit *m_modelFilter = nullptr;
    QLineEdit *m_station = nullptr;
    QComboBox *m_operation = nullptr;
    QTableView *m_table = nullptr;
    QListWidget *m_timeline = nullptr;
    QPlainTextEdit *m_detail = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_restore = nullptr;
    QLabel *m_status = nullptr;
    QString m_restorePath;
};
