// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/LedgerEvent.h>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Ledger events for people and for other programs: a table row, CSV, JSON, and one
// event's settings before and after side by side. Shared by `portwise history` and the
// wizard's History page. Radio text is written as it is: the caller escapes for its medium.
class LedgerText
{
public:
    // Column titles of the table and of CSV.
    static QStringList Columns();
    // One row of cells in the order of Columns().
    static QStringList Row(const LedgerEvent &event);
    // RFC 4180: a header line, then one line per event; fields quoted where needed.
    static QString Csv(const QList<LedgerEvent> &events);
    static QJsonObject Json(const LedgerEvent &event);
    // "name  before  after" lines for every setting either side holds, changed ones marked.
    static QStringList SideBySide(const LedgerEvent &event);
};
