// SPDX-License-Identifier: GPL-3.0-or-later
// Ledger benchmark: the cost of recording a write with SQLite's durable commit, of one
// radio's history among 100 000 events, and of sending 1 000 waiting events to a
// PostgreSQL server on this machine. Prints each time next to its target and their
// ratio; never fails (bench/ledger runs it).
#include <tunewright/engine/Ledger.h>
#include "PostgresCluster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times three ledger operations and prints each beside a fixed target: single recorded writes,
// lookups by MAC in a bulk-filled file, and the flush of events recorded while the server was
// stopped. WriteEvent() supplies the sample radios for all three, and main runs them as separate
// blocks, each with its own SQLite file in one temporary folder. The data folder variable is set
// before the first ledger is built. The last block needs a running cluster and ends the program
// with status 0 when there is none.
LedgerEvent WriteEvent(int n)
{
    LedgerEvent e;
    e.operation = Ledger::opWrite;
    e.port = "/dev/ttyUSB0";
    // The last three bytes come from n, so different n below 2^24 give different radios: 1234 is
    // 0x0004D2 and becomes 00:50:C2:00:04:D2.
    e.mac = QString("00:50:C2:%1:%2:%3")
                .arg((n >> 16) & 0xff, 2, 16, QChar('0'))
                .arg((n >> 8) & 0xff, 2, 16, QChar('0'))
                .arg(n & 0xff, 2, 16, QChar('0'))
                .toUpper();
    e.model = "TQ6620";
    e.identity = "TQ6620-100M-485-01";
    e.firmware = "v2.41hx";
    e.settingsBefore = {{"channel", "20"}, {"baud_rate", "115200"}, {"system_id", "17"}, {"role", "client"}};
    e.settingsAfter = {{"channel", "33"}, {"baud_rate", "9600"}, {"system_id", "17"}, {"role", "client"}};
    e.imageBefore = QString(64, 'a');
    e.imageAfter = QString(64, 'b');
    e.outcome = "written and verified";
    return e;
}

// Sorts its own copy. With an even count it takes the upper of the two middle values, so 200 times
// give the one at index 100; an empty list gives 0.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Row(const char *name, double ms, double targetMs, const char *note)
{
    std::printf("%-26s %10.2f ms  target <= %7.1f ms  ratio %5.2f  %s  %s\n", name, ms, targetMs, ms / targetMs,
                ms <= targetMs ? "met" : "MISSED", note);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TUNEWRIGHT_DATA_DIR", dir.filePath("data").toUtf8());
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        std::printf("load average %.2f %.2f %.2f on %d cores\n", load[0], load[1], load[2],
                    QThread::idealThreadCount());

    {
        Ledger ledger("", dir.filePath("record.sqlite"));
        std::vector<double> times;
        for (int i = 0; i < 200; ++i) {
            LedgerEvent e = WriteEvent(i);
            // The event is built before the timer starts, so only Record() is measured.
            QElapsedTimer t;
            t.start();
            ledger.Record(e);
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        Row("record-one-write", Median(times), 5.0, "[median of 200, synchronous=FULL]");
    }

    {
        const QString file = dir.filePath("history.sqlite");
        {
            // Opened and closed once so that the events table exists before the plain SQL below
            // inserts into it.
            Ledger create("", file);
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bulk");
            db.setDatabaseName(file);
            db.open();
            // One transaction around all the inserts spares a commit for each of the 100 000 rows.
            db.transaction();
            QSqlQuery q(db);
            q.prepare(
                "INSERT INTO events (uuid, time, station, operation, mac, model, outcome, settings_before, "
                "settings_after) VALUES (?, ?, 'bench', 'write', ?, 'TQ6620', 'written and verified', '{}', '{}')");
            for (int i = 0; i < 100000; ++i) {
                // 5000 radios take turns, so each ends up with 100 000 / 5000 = 20 events.
                const LedgerEvent e = WriteEvent(i % 5000);
                q.addBindValue(QString("bulk-%1").arg(i));
                q.addBindValue(QDateTime::currentDateTimeUtc().addSecs(i).toString("yyyy-MM-ddTHH:mm:ss.zzzZ"));
                q.addBindValue(e.mac);
                q.exec();
            }
            db.commit();
            db.close();
        }
        // Qt wants no live query or connection object when a connection is removed, hence the
        // inner block that ends first.
        QSqlDatabase::removeDatabase("bulk");
        Ledger ledger("", file);
        std::vector<double> times;
        int found = 0;
        for (int i = 0; i < 21; ++i) {
            Ledger::Filter f;
            // Asks for radios 1234 to 1254, all below 5000, so each round looks up a different
            // radio that has events.
            f.mac = WriteEvent(1234 + i).mac;
            QElapsedTimer t;
            t.start();
            found = ledger.Find(f).size();
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        Row("history-one-of-100000", Median(times), 20.0, qPrintable(QString("[%1 events of the radio]").arg(found)));
    }

    {
        PostgresCluster cluster;
        if (!cluster.Ready()) {
            std::printf("%-26s skipped: %s\n", "outbox-flush-1000", qPrintable(cluster.Error()));
            return 0;
        }
        Ledger ledger(cluster.Url(), dir.filePath("outbox.sqlite"));
        // The server stops only after the ledger was opened with its address, so the 1 000 events
        // have to wait locally. It is started again before the timer, which keeps its start-up out
        // of the result.
        cluster.Stop();
        for (int i = 0; i < 1000; ++i) {
            LedgerEvent e = WriteEvent(i);
            ledger.Record(e);
        }
        const int waiting = ledger.Waiting();
        cluster.Start();
        QElapsedTimer t;
        t.start();
        const bool sent = ledger.Flush();
        Row("outbox-flush-1000", t.nsecsElapsed() / 1e6, 2000.0,
            qPrintable(QString("[%1 waiting, %2]").arg(waiting).arg(sent ? "all sent" : "NOT all sent")));
    }
    return 0;
}
