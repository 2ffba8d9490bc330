// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/Ledger.h>

#include <QSqlQueryModel>

// The ledger's events as a table for views: time, station, operation, port, MAC
// address, model and outcome, newest first, narrowed by a Ledger::Filter. Reads through
// the ledger's own connection with bound values. Lives on the thread of its ledger.
class LedgerTableModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    enum Column : int { colId = 0, colTime, colStation, colOperation, colPort, colMac, colModel, colOutcome };

    explicit LedgerTableModel(Ledger &ledger, QObject *parent = nullptr);

    void SetFilter(const Ledger::Filter &filter);
    Ledger::Filter Filter() const { return m_filter; }
    // Reads the events again (after a write elsewhere).
    void Refresh();
    // The event number of a row; 0 outside the table.
    qint64 EventId(int row) const;
    // Times are shown to the second, in UTC.
    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;

private:
    Ledger &m_ledger;
    Ledger::Filter m_filter;
};
