// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/LedgerTableModel.h>

#include <QDateTime>
#include <QSqlQuery>

// Shows the ledger's events as a read-only table, newest first. SetFilter keeps the filter and
// Refresh turns it into a query on the ledger's database, so events recorded later appear only
// after another Refresh. The ledger is held by reference and must outlive the model.
LedgerTableModel::LedgerTableModel(Ledger &ledger, QObject *parent) : QSqlQueryModel(parent), m_ledger(ledger)
{
    Refresh();
}

void LedgerTableModel::SetFilter(const Ledger::Filter &filter)
{
    m_filter = filter;
    Refresh();
}

void LedgerTableModel::Refresh()
{
    QString where;
    QVariantList values;
    m_ledger.FilterClause(m_filter, where, values);
    const QSqlDatabase db = m_ledger.Database();
    if (!db.isOpen()) {
        clear();
        return;
    }
    QSqlQuery query(db);
    // The column order here has to agree with colId, colTime and the titles below; the id settles
    // the order of events with equal times.
    query.prepare(QStringLiteral("SELECT e.id, e.time, e.station, e.operation, e.port, e.mac, e.model, e.outcome "
                                 "FROM events e %1 ORDER BY e.time DESC, e.id DESC")
                      .arg(where));
    for (const QVariant &v : values)
        query.addBindValue(v);
    query.exec();
    setQuery(query);
    const QStringList titles = {tr("Event"), tr("Time (UTC)"),  tr("Station"), tr("Operation"),
                                tr("Port"),  tr("MAC address"), tr("Model"),   tr("Outcome")};
    // Titles come after setQuery because setHeaderData refuses sections the current query does not
    // have.
    for (int c = 0; c < titles.size(); ++c)
        setHeaderData(c, Qt::Horizontal, titles[c]);
}

QVariant LedgerTableModel::data(const QModelIndex &item, int role) const
{
    const QVariant value = QSqlQueryModel::data(item, role);
    if (role != Qt::DisplayRole || item.column() != colTime)
        return value;
    // Only the displayed text is reformatted; other roles get the stored value, as does a time
    // that cannot be parsed.
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : value;
}

qint64 LedgerTableModel::EventId(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return data(index(row, colId)).toLongLong();
}
