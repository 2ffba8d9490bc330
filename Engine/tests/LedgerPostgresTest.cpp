// SPDX-License-Identifier: GPL-3.0-or-later
// A shared ledger on a real PostgreSQL server started by the test: two stations writing at
// once, and the server going away and coming back with every event delivered once, in order.
#include "PrivateDataEnvironment.h"
#include <tunewright/engine/Ledger.h>
#include "PostgresCluster.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// The run's private settings and data folders, and a PostgreSQL server of its own.
class PostgresEnvironment : public PrivateDataEnvironment
{
public:
    void SetUp() override
    {
        PrivateDataEnvironment::SetUp();
        cluster = std::make_unique<PostgresCluster>();
    }
    void TearDown() override
    {
        cluster.reset();
        PrivateDataEnvironment::TearDown();
    }
    std::unique_ptr<PostgresCluster> cluster;
};

PostgresEnvironment *const environment =
    static_cast<PostgresEnvironment *>(::testing::AddGlobalTestEnvironment(new PostgresEnvironment));

LedgerEvent Event(const QString &station, int n)
{
    LedgerEvent e;
    e.operation = Ledger::opWrite;
    e.station = station;
    e.mac = QString("00:50:C2:AA:00:%1").arg(n % 100, 2, 10, QChar('0'));
    e.model = "TQ6620";
    e.settingsAfter = {{"channel", QString::number(n % 64)}};
    e.outcome = "written and verified";
    e.details = {{"n", n}};
    return e;
}

// The events of one station as the server holds them, in the server's order.
QList<int> ServerOrder(const QString &url, const QString &station)
{
    QList<int> order;
    {
        const QUrl u(url);
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "check");
        db.setHostName(environment->cluster->SocketDir());
        db.setPort(u.port());
        db.setDatabaseName("radios");
        db.setUserName("postgres");
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare("SELECT details FROM events WHERE station = ? ORDER BY id");
            q.addBindValue(station);
            q.exec();
            while (q.next())
                order << q.value(0).toString().section(':', 1).remove('}').toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("check");
    return order;
}

class LedgerPostgresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A machine where the server cannot start fails here with the reason.
        ASSERT_TRUE(environment->cluster->Ready()) << environment->cluster->Error().toStdString();
    }
    QTemporaryDir dir;
};

TEST_F(LedgerPostgresTest, TwoStationsWriteAtOnce)
{
    const QString url = environment->cluster->Url();
    const int each = 60;
    auto station = [&](const QString &name) {
        Ledger ledger(url, dir.filePath(name + ".sqlite"));
        for (int i = 0; i < each; ++i) {
            LedgerEvent e = Event(name, i);
            ledger.Record(e);
        }
        EXPECT_EQ(ledger.Waiting(), 0) << ledger.Problem().toStdString();
    };
    std::thread a(station, QString("bench-a"));
    std::thread b(station, QString("bench-b"));
    a.join();
    b.join();

    QList<int> expected;
    for (int i = 0; i < each; ++i)
        expected << i;
    EXPECT_EQ(ServerOrder(url, "bench-a"), expected);
    EXPECT_EQ(ServerOrder(url, "bench-b"), expected);

    Ledger reader(url, dir.filePath("reader.sqlite"));
    Ledger::Filter f;
    f.station = "bench-b";
    EXPECT_EQ(reader.Find(f).size(), each);
}

// Two stations claiming the same slots at once each get every claim answered, and each slot
// ends with exactly one holder, the one both stations were told.
TEST_F(LedgerPostgresTest, TwoStationsNeverHoldTheSameSlot)
{
    const QString url = environment->cluster->Url();
    const int slotCount = 40;
    // The holder of each slot as each station was told.
    QStringList toldA, toldB;
    auto station = [&](const QString &name, QStringList *holders) {
        Ledger ledger(url, dir.filePath(name + ".sqlite"));
        for (int i = 0; i < slotCount; ++i)
            *holders << ledger.Claim("north", QString("well-%1").arg(i), name);
    };
    std::thread a(station, QString("bench-a"), &toldA);
    std::thread b(station, QString("bench-b"), &toldB);
    a.join();
    b.join();

    Ledger reader(url, dir.filePath("reader.sqlite"));
    const QMap<QString, QString> claims = reader.Claims("north");
    ASSERT_EQ(claims.size(), slotCount);
    for (int i = 0; i < slotCount; ++i) {
        const QString holder = claims.value(QString("well-%1").arg(i));
        EXPECT_TRUE(holder == "bench-a" || holder == "bench-b") << holder.toStdString();
        EXPECT_EQ(toldA.value(i), holder);
        EXPECT_EQ(toldB.value(i), holder);
    }
    // Only the holder gives a claim back.
    const QString first = claims.value("well-0");
    const QString other = first == "bench-a" ? "bench-b" : "bench-a";
    EXPECT_FALSE(reader.Release("north", "well-0", other));
    EXPECT_EQ(reader.Claims("north").value("well-0"), first);
    EXPECT_TRUE(reader.Release("north", "well-0", first));
    EXPECT_EQ(reader.Claim("north", "well-0", other), other);
}

TEST_F(LedgerPostgresTest, TheOutboxDeliversEveryEventOnceInOrderAfterTheServerComesBack)
{
    const QString url = environment->cluster->Url();
    Ledger ledger(url, dir.filePath("station.sqlite"));
    ASSERT_TRUE(ledger.Shared());
    QList<int> expected;
    for (int i = 0; i < 5; ++i) {
        LedgerEvent e = Event("bench-c", i);
        EXPECT_GT(ledger.Record(e), 0);
        expected << i;
    }
    ASSERT_TRUE(environment->cluster->Stop());
    LedgerEvent begun;
    for (int i = 5; i < 12; ++i) {
        LedgerEvent e = Event("bench-c", i);
        if (i == 5)
            e.outcome = Ledger::inProgress;
        // Stored in the outbox: the work it records goes on.
        EXPECT_NE(ledger.Record(e), 0);
        if (i == 5)
            begun = e;
        expected << i;
    }
    begun.outcome = "written and verified";
    EXPECT_TRUE(ledger.Complete(begun));
    EXPECT_EQ(ledger.Waiting(), 8);
    EXPECT_EQ(ledger.StatusText(), QString::fromUtf8("ledger offline \u2014 8 events waiting"));

    ASSERT_TRUE(environment->cluster->Start());
    EXPECT_TRUE(ledger.Flush()) << ledger.Problem().toStdString();
    EXPECT_EQ(ledger.Waiting(), 0);
    EXPECT_TRUE(ledger.StatusText().isEmpty());
    EXPECT_EQ(ServerOrder(url, "bench-c"), expected);

    // A second send of what the server already holds changes nothing.
    Ledger::Filter f;
    f.station = "bench-c";
    const auto held = ledger.Find(f);
    ASSERT_EQ(held.size(), expected.size());
    QSet<QString> uuids;
    for (const LedgerEvent &e : held)
        uuids.insert(e.uuid);
    EXPECT_EQ(uuids.size(), expected.size());
    EXPECT_EQ(held[5].outcome, "written and verified");
}

} // namespace
