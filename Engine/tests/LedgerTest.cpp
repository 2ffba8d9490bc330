// SPDX-License-Identifier: GPL-3.0-or-later
// The local ledger file: events stored and read back, the key kept out, two writers at
// once, an older schema migrated, a damaged file moved aside, values that cannot change
// a statement.
#include <tunewright/engine/Ledger.h>

#include "PrivateDataEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <sys/stat.h>

namespace {

// GoogleTest takes ownership of the environment and deletes it, so the pointer kept here must
// never be deleted. Registration runs during static initialisation, and the environment's SetUp
// runs before the first test. AddGlobalTestEnvironment returns the base type, hence the cast back
// to reach `dir`.
PrivateDataEnvironment *const environment =
    static_cast<PrivateDataEnvironment *>(::testing::AddGlobalTestEnvironment(new PrivateDataEnvironment));

// GoogleTest builds a new fixture object for each test, so each starts with an empty folder and no
// ledger file left by another test.
class LedgerTest : public ::testing::Test
{
protected:
    // Gives only a path. The file appears when a test opens a Ledger on it or writes it by hand.
    QString File() const { return dir.filePath("Ledger.sqlite"); }
    // Leaves uuid, station and time unset, so a test can see what Record fills in by itself. The
    // key is put in both settings maps on purpose, differing in its first byte, while keyChanged
    // carries the bare fact of the change.
    static LedgerEvent Write(const QString &mac, const QString &outcome)
    {
        LedgerEvent e;
        e.operation = Ledger::opWrite;
        e.port = "/dev/ttyUSB0";
        e.mac = mac;
        e.model = "TQ6620";
        e.identity = "TQ6620-100M-485-01";
        e.firmware = "v2.41hx";
        e.settingsBefore = {{"channel", "20"}, {"baud_rate", "115200"}, {"encryption_key", "00 11 22 33 44 55 66"}};
        e.settingsAfter = {{"channel", "33"}, {"baud_rate", "9600"}, {"encryption_key", "77 11 22 33 44 55 66"}};
        e.keyChanged = true;
        e.outcome = outcome;
        return e;
    }
    QTemporaryDir dir;
};

// A ledger opened without a target goes where the settings say: in these tests that is
// the private settings file, which names none, never the user's (perhaps a team's) ledger.
TEST(LedgerTestSettings, NoLedgerOfTheUsersIsReached)
{
    EXPECT_EQ(qEnvironmentVariable("TUNEWRIGHT_SETTINGS_FILE"), environment->dir.filePath("settings.ini"));
    EXPECT_TRUE(qEnvironmentVariable("TUNEWRIGHT_LEDGER").isEmpty());
    EXPECT_TRUE(Ledger::DefaultTarget().isEmpty()) << Ledger::DefaultTarget().toStdString();
}

// Walks one event through its two steps: Record stores it as in progress, then Complete is given
// the same object with its outcome and image digest. Reading it back by id must show the later
// values in the same row.
TEST_F(LedgerTest, AnEventBegunAndCompletedReadsBackWithoutTheKey)
{
    Ledger ledger("", File());
    ASSERT_TRUE(ledger.Usable()) << ledger.Problem().toStdString();
    LedgerEvent e = Write("00:50:C2:AA:00:01", Ledger::inProgress);
    const qint64 id = ledger.Record(e);
    ASSERT_GT(id, 0);
    // Record takes the event by reference and writes the uuid and station into it; Write left both
    // empty.
    EXPECT_FALSE(e.uuid.isEmpty());
    EXPECT_FALSE(e.station.isEmpty());
    e.outcome = "written and verified";
    e.imageAfter = Ledger::Digest(std::vector<char>(256, 'x'));
    ASSERT_TRUE(ledger.Complete(e));

    const auto read = ledger.Event(id);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->outcome, "written and verified");
    EXPECT_EQ(read->settingsBefore.value("channel").toString(), "20");
    EXPECT_EQ(read->settingsAfter.value("baud_rate").toString(), "9600");
    EXPECT_FALSE(read->settingsBefore.contains("encryption_key"));
    EXPECT_FALSE(read->settingsAfter.contains("encryption_key"));
    EXPECT_TRUE(read->keyChanged);
    EXPECT_EQ(read->imageAfter.size(), 64);

    // Nowhere in the file, not even in a journal.
    for (const char *suffix : {"", "-wal"}) {
        // The ledger is still open here, so recent pages may sit in the write-ahead log instead of
        // the main file. A suffix whose file does not exist is skipped because open fails.
        QFile f(File() + suffix);
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(f.readAll().contains("77 11 22 33")) << suffix;
        }
    }
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(File()).constData(), &st), 0);
    // st_mode also holds the file type, which the mask drops. What remains must be read and write
    // for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LedgerTest, FiltersFindOneRadioAndAWriteLinksItsSnapshot)
{
    Ledger ledger("", File());
    LedgerEvent snapshot;
    snapshot.operation = Ledger::opSnapshot;
    snapshot.mac = "00:50:C2:AA:00:01";
    snapshot.snapshot = "/data/Backups/0050C2AA0001-20261214-103200.prf";
    snapshot.outcome = "saved";
    const qint64 snapId = ledger.Record(snapshot);
    LedgerEvent mine = Write("00:50:C2:AA:00:01", "written and verified");
    // This must follow the snapshot's Record, which is what gives the snapshot its uuid. The link
    // is written as a uuid and read back in undoEvent as the row id.
    mine.undoUuid = snapshot.uuid;
    ledger.Record(mine);
    LedgerEvent other = Write("00:50:C2:AA:00:02", "written and verified");
    other.station = "bench-7";
    ledger.Record(other);

    Ledger::Filter byMac;
    byMac.mac = "0050c2aa0001"; // any spelling of the address
    const auto found = ledger.Find(byMac);
    // The snapshot and the first write share the address; the third event has another. The results
    // come in the order recorded, snapshot first.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].operation, Ledger::opSnapshot);
    EXPECT_EQ(found[1].undoEvent, snapId);

    Ledger::Filter byStation;
    byStation.station = "bench-7";
    ASSERT_EQ(ledger.Find(byStation).size(), 1);
    Ledger::Filter future;
    future.since = QDateTime::currentDateTimeUtc().addDays(1);
    EXPECT_TRUE(ledger.Find(future).isEmpty());
}

TEST_F(LedgerTest, TextFromARadioCannotChangeAStatement)
{
    Ledger ledger("", File());
    LedgerEvent e = Write("00:50:C2:AA:00:01", "written and verified");
    e.identity = "x'); DROP TABLE events; --";
    ledger.Record(e);
    Ledger::Filter evil;
    evil.mac = "' OR '1'='1";
    EXPECT_TRUE(ledger.Find(evil).isEmpty());
    // With the address emptied, that field no longer restricts the search, so the model text alone
    // decides the result.
    evil.mac.clear();
    evil.model = "TQ6620' OR 1=1 --";
    EXPECT_TRUE(ledger.Find(evil).isEmpty());
    // An empty filter returns each stored event. One row with its identity unchanged shows that
    // the table survived and that the quotes were stored as plain text.
    const auto all = ledger.Find({});
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].identity, "x'); DROP TABLE events; --");
}

TEST_F(LedgerTest, TwoWritersAtOnceLoseNothing)
{
    {
        // Creates the file and its tables before the threads start, so the writers compete over
        // inserts and not over building the schema.
        Ledger create("", File());
    }
    const int each = 150;
    auto writer = [&](const QString &mac) {
        // Each thread opens its own Ledger because a Qt database connection may be used only from
        // the thread that created it.
        Ledger ledger("", File());
        for (int i = 0; i < each; ++i) {
            LedgerEvent e = Write(mac, "written and verified");
            ledger.Record(e);
        }
    };
    std::thread a(writer, QString("00:50:C2:AA:00:01"));
    std::thread b(writer, QString("00:50:C2:AA:00:02"));
    a.join();
    b.join();
    Ledger ledger("", File());
    // Record's result is not checked in the threads, so an insert lost to a locked file would show
    // up here as fewer than 300 events.
    EXPECT_EQ(ledger.Find({}).size(), 2 * each);
    Ledger::Filter one;
    one.mac = "00:50:C2:AA:00:02";
    EXPECT_EQ(ledger.Find(one).size(), each);
}

TEST_F(LedgerTest, AFileOfTheFirstSchemaIsMigratedWithItsEvents)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v1");
        db.setDatabaseName(File());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE ledger_meta (name TEXT PRIMARY KEY, value TEXT)"));
        for (const QString &s : Ledger::Migration(0))
            ASSERT_TRUE(q.exec(s)) << s.toStdString();
        ASSERT_TRUE(q.exec("INSERT INTO ledger_meta VALUES ('schema_version', '1')"));
        // The row names no uuid, so the one found after opening can only have been added by the
        // migration.
        ASSERT_TRUE(q.exec("INSERT INTO events (time, operation, mac, outcome, settings_before) VALUES "
                           "('2026-01-02T03:04:05.000Z', 'write', '00:50:C2:AA:00:09', 'written and verified', "
                           "'{\"channel\":\"20\"}')"));
        db.close();
    }
    // Qt requires that no QSqlDatabase or QSqlQuery still uses a connection when it is removed,
    // which is why both live in the block above.
    QSqlDatabase::removeDatabase("v1");

    Ledger ledger("", File());
    ASSERT_TRUE(ledger.Usable()) << ledger.Problem().toStdString();
    const auto old = ledger.Find({});
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old[0].mac, "00:50:C2:AA:00:09");
    EXPECT_EQ(old[0].settingsBefore.value("channel").toString(), "20");
    EXPECT_FALSE(old[0].uuid.isEmpty());
    LedgerEvent e = Write("00:50:C2:AA:00:01", "written and verified");
    EXPECT_GT(ledger.Record(e), 0);
    EXPECT_EQ(ledger.Find({}).size(), 2);
}

TEST_F(LedgerTest, ADamagedFileIsMovedAsideAndANewOneStarted)
{
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A database file of SQLite begins with a fixed header text, so a file of one repeated
        // byte cannot be opened as one. The block closes the file before the ledger looks at it.
        f.write(QByteArray(8192, '\x5a'));
    }
    Ledger ledger("", File());
    ASSERT_TRUE(ledger.Usable());
    // Usable and Problem are independent: the new ledger works while the text still tells the user
    // about the old file.
    EXPECT_TRUE(ledger.Problem().contains("damaged")) << ledger.Problem().toStdString();
    const QStringList aside = QDir(dir.path()).entryList({"Ledger.sqlite.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    // The unchanged size shows that the old bytes were kept under the new name.
    EXPECT_EQ(QFileInfo(dir.filePath(aside[0])).size(), 8192);
    LedgerEvent e = Write("00:50:C2:AA:00:01", "written and verified");
    EXPECT_GT(ledger.Record(e), 0);
}

} // namespace
