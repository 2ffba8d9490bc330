// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/Ledger.h>

#include <tunewright/engine/EngineLog.h>
#include "MirelDevice.h"
#include "Preferences.h"
#include <tunewright/engine/RadioSettings.h>
#include "Utilities.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include <atomic>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records events about radios in a SQL ledger: a local SQLite file, and optionally a PostgreSQL
// database that several stations share. In local mode Record and Complete write straight into the
// events table. In shared mode they put the event into the local outbox, and Send carries the
// outbox to the server in order, so work goes on while the server is away. Reads go to the server
// in shared mode and to the local file otherwise. Opening a store runs Migrate, which creates the
// events and outbox tables. Failures are kept as a problem text.
std::unique_ptr<Ledger> g_default;
// Keeps Default from registering the clean-up twice in one application's life; the routine clears
// it, so a later application object registers its own.
bool g_cleanupAdded = false;

// Qt keeps connections in one registry by name, and adding a name again replaces the connection
// behind it. The counter gives each Ledger object names of its own, such as
// tunewright-ledger-local-1.
QString NewConnectionName(const char *kind)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tunewright-ledger-%1-%2").arg(QLatin1String(kind)).arg(++counter);
}

QString ToJson(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

QVariantMap FromJson(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap();
}

// UTC and a fixed width make the order of the texts the order of the times. ORDER BY and the since
// filter compare this column as text and depend on it.
QString TimeText(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// The secret never enters the ledger; only whether it changed does.
QVariantMap WithoutSecrets(const QVariantMap &settings)
{
    QVariantMap out;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (!RadioSettings::IsSecret(it.key()))
            out.insert(it.key(), it.value());
    }
    return out;
}

// An event as it is stored, column by column: the one mapping shared by the tables, the
// outbox and the reads. Settings are JSON text without the secret.
const QStringList &Columns()
{
    // The order is part of the contract: Store binds values by position in this list, and Select
    // reads them back by the same position.
    static const QStringList columns = {
        QStringLiteral("uuid"),           QStringLiteral("time"),        QStringLiteral("station"),
        QStringLiteral("os_user"),        QStringLiteral("version"),     QStringLiteral("operation"),
        QStringLiteral("port"),           QStringLiteral("mac"),         QStringLiteral("model"),
        QStringLiteral("identity"),       QStringLiteral("firmware"),    QStringLiteral("settings_before"),
        QStringLiteral("settings_after"), QStringLiteral("key_changed"), QStringLiteral("image_before"),
        QStringLiteral("image_after"),    QStringLiteral("snapshot"),    QStringLiteral("outcome"),
        QStringLiteral("undo_uuid"),      QStringLiteral("details")};
    return columns;
}

// Keyed by the names in Columns; a column added there needs its value here and its counterpart in
// FromRow. The secretDigest of the event is left out, so it lives only in memory.
QVariantMap Row(const LedgerEvent &e)
{
    return {{QStringLiteral("uuid"), e.uuid},
            {QStringLiteral("time"), TimeText(e.time)},
            {QStringLiteral("station"), e.station},
            {QStringLiteral("os_user"), e.user},
            {QStringLiteral("version"), e.version},
            {QStringLiteral("operation"), e.operation},
            {QStringLiteral("port"), e.port},
            {QStringLiteral("mac"), e.mac},
            {QStringLiteral("model"), e.model},
            {QStringLiteral("identity"), e.identity},
            {QStringLiteral("firmware"), e.firmware},
            {QStringLiteral("settings_before"), ToJson(WithoutSecrets(e.settingsBefore))},
            {QStringLiteral("settings_after"), ToJson(WithoutSecrets(e.settingsAfter))},
            {QStringLiteral("key_changed"), e.keyChanged ? 1 : 0},
            {QStringLiteral("image_before"), e.imageBefore},
            {QStringLiteral("image_after"), e.imageAfter},
            {QStringLiteral("snapshot"), e.snapshot},
            {QStringLiteral("outcome"), e.outcome},
            {QStringLiteral("undo_uuid"), e.undoUuid},
            {QStringLiteral("details"), ToJson(e.details)}};
}

LedgerEvent FromRow(const QVariantMap &r)
{
    auto text = [&r](const char *column) { return r.value(QLatin1String(column)).toString(); };
    LedgerEvent e;
    e.uuid = text("uuid");
    e.time = QDateTime::fromString(text("time"), Qt::ISODateWithMs);
    e.station = text("station");
    e.user = text("os_user");
    e.version = text("version");
    e.operation = text("operation");
    e.port = text("port");
    e.mac = text("mac");
    e.model = text("model");
    e.identity = text("identity");
    e.firmware = text("firmware");
    e.settingsBefore = FromJson(text("settings_before"));
    e.settingsAfter = FromJson(text("settings_after"));
    e.keyChanged = r.value(QStringLiteral("key_changed")).toInt() != 0;
    e.imageBefore = text("image_before");
    e.imageAfter = text("image_after");
    e.snapshot = text("snapshot");
    e.outcome = text("outcome");
    e.undoUuid = text("undo_uuid");
    e.details = FromJson(text("details"));
    return e;
}

// A new ledger file readable by its owner only, made before SQLite opens it; SQLite gives
// its journal files the same mode.
bool CreatePrivateFile(const QString &path, QString &error)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the call fail if the name exists, even as a symbolic link, so the mode 0600
    // goes only to a file made here. An existing ledger is reported as EEXIST, which counts as
    // success and leaves its mode alone.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return true;
        error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

// The local file is opened in both modes, because shared mode needs it for the outbox. An
// unreachable server does not make construction fail: events then wait locally. Whatever an
// earlier run left in the outbox is sent at once when the server answers.
Ledger::Ledger(const QString &target, const QString &localFile)
    : m_target(target.isEmpty() ? DefaultTarget() : target),
      m_localFile(localFile.isEmpty()
                      ? QDir(Utilities::FindWritable(QString())).filePath(QStringLiteral("Ledger.sqlite"))
                      : localFile),
      m_local(NewConnectionName("local")), m_remote(NewConnectionName("shared"))
{
    m_shared = m_target.startsWith(QLatin1String("postgresql://")) || m_target.startsWith(QLatin1String("postgres://"));
    m_localOpen = OpenLocal();
    if (m_shared) {
        m_remoteOpen = OpenShared();
        if (m_remoteOpen)
            Flush();
    }
}

Ledger::~Ledger()
{
    // The handle sits in its own block because removeDatabase wants no QSqlDatabase copy of the
    // connection alive. The remote name may never have been registered, hence the contains check.
    for (const QString &name : {m_local, m_remote}) {
        if (QSqlDatabase::contains(name)) {
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
}

// The environment variable wins over the preference. A target without a PostgreSQL prefix, an
// empty one included, means a local ledger.
QString Ledger::DefaultTarget()
{
    const QString env = qEnvironmentVariable("TUNEWRIGHT_LEDGER");
    if (!env.isEmpty())
        return env;
    return Preferences::Instance().Ledger();
}

QString Ledger::StationName()
{
    const QString name = Preferences::Instance().StationName();
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

Ledger &Ledger::Default()
{
    if (!g_default) {
        g_default = std::make_unique<Ledger>();
        // Closed while Qt's database registry still exists, not by static destruction.
        if (!g_cleanupAdded && QCoreApplication::instance()) {
            g_cleanupAdded = true;
            qAddPostRoutine([] {
                g_default.reset();
                g_cleanupAdded = false;
            });
        }
    }
    return *g_default;
}

// Takes ownership and deletes the former default, so references obtained from Default before are
// no longer valid. With null, the next call of Default makes a new one.
void Ledger::SetDefault(Ledger *ledger)
{
    g_default.reset(ledger);
}

bool Ledger::Usable() const
{
    return m_localOpen;
}

// The same text again is not logged again, so repeated attempts against an absent server do not
// fill the log. An empty text clears the problem silently.
void Ledger::SetProblem(const QString &text)
{
    if (text == m_problem)
        return;
    m_problem = text;
    if (!text.isEmpty())
        TW_LOG_TEXT(lcLedger, logError, "Ledger: " << text.toStdString());
}

bool Ledger::OpenLocal()
{
    QString error;
    const QFileInfo info(m_localFile);
    QDir().mkpath(info.absolutePath());
    if (!CreatePrivateFile(m_localFile, error)) {
        SetProblem(error);
        return false;
    }
    // Collected here and acted on after the block, when the handle and query are gone and the
    // connection can be removed.
    QString damage;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_local);
        db.setDatabaseName(m_localFile);
        // Another program's write lock is waited for up to 10000 ms, which is 10 seconds, before a
        // statement fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            SetProblem(QStringLiteral("cannot open %1: %2").arg(m_localFile, db.lastError().text()));
            return false;
        }
        // SQLite's open does not read the file, so this check is what first notices a file that is
        // no database.
        QSqlQuery check(db);
        if (!check.exec(QStringLiteral("PRAGMA quick_check")))
            damage = check.lastError().text().trimmed();
        else if (!check.next() || check.value(0).toString() != QLatin1String("ok"))
            damage = check.value(0).toString();
        if (damage.isEmpty()) {
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            // A commit is on the disk when it returns.
            pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        } else {
            check.finish();
            db.close();
        }
    }
    if (!damage.isEmpty())
        return MoveAsideCorrupt(damage.isEmpty() ? QStringLiteral("unreadable") : damage);
    return Migrate(m_local, false);
}

bool Ledger::MoveAsideCorrupt(const QString &why)
{
    // The connection has to be closed and unregistered before its file is renamed, and OpenLocal
    // registers the same name again below.
    QSqlDatabase::removeDatabase(m_local);
    const QString aside = m_localFile + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The log and shared-memory files go along with the ledger: a -wal file left behind would sit
    // beside the new, unrelated ledger. The -wal and -shm files may be absent, so existence is
    // tested first.
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QString from = m_localFile + QLatin1String(suffix);
        if (QFileInfo::exists(from) && !QFile::rename(from, aside + QLatin1String(suffix))) {
            SetProblem(
                QStringLiteral("the ledger %1 is damaged (%2) and could not be moved aside").arg(m_localFile, why));
            return false;
        }
    }
    const QString message =
        QStringLiteral("the ledger %1 was damaged (%2); it was moved to %3 and a new ledger started")
            .arg(m_localFile, why, aside);
    // Runs the whole opening again, now on a fresh file. The message is set afterwards so that it
    // is the last word, and the caller gets true with a problem text.
    if (!OpenLocal())
        return false;
    SetProblem(message);
    return true;
}

// Gives the statements that lift a schema from version from to the next one; Migrate chains them.
// A new version is a new case, as existing ledgers have already run the old ones.
QStringList Ledger::Migration(int from, bool postgres)
{
    const QString key =
        postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    switch (from) {
    case 0:
        return {QStringLiteral("CREATE TABLE IF NOT EXISTS events (id %1, time TEXT NOT NULL, station TEXT, "
                               "os_user TEXT, version TEXT, operation TEXT NOT NULL, port TEXT, mac TEXT, model TEXT, "
                               "identity TEXT, firmware TEXT, settings_before TEXT, settings_after TEXT, "
                               "key_changed INTEGER NOT NULL DEFAULT 0, image_before TEXT, image_after TEXT, "
                               "snapshot TEXT, outcome TEXT)")
                    .arg(key),
                QStringLiteral("CREATE INDEX IF NOT EXISTS events_mac ON events (mac, time)")};
    // Rows from version 1 get a uuid before the unique index is built, which from then on backs
    // the ON CONFLICT clause in StoreQuery.
    case 1:
        // Events gained a name valid in every store (outbox delivery exactly once), the
        // link from a write to its snapshot, and operation facts.
        return {QStringLiteral("ALTER TABLE events ADD COLUMN uuid TEXT"),
                QStringLiteral("ALTER TABLE events ADD COLUMN undo_uuid TEXT"),
                QStringLiteral("ALTER TABLE events ADD COLUMN details TEXT"),
                postgres ? QStringLiteral("UPDATE events SET uuid = md5(random()::text || id::text) WHERE uuid IS NULL")
                         : QStringLiteral("UPDATE events SET uuid = lower(hex(randomblob(16))) WHERE uuid IS NULL"),
                QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS events_uuid ON events (uuid)"),
                QStringLiteral("CREATE INDEX IF NOT EXISTS events_time ON events (time)")};
    default:
        return {};
    }
}

// Brings one store to schemaVersion inside a single transaction, so a failure leaves the old
// schema whole.
bool Ledger::Migrate(const QString &connection, bool postgres)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    // A store without ledger_meta counts as version 0, the same as a new one.
    auto version = [&db]() {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT value FROM ledger_meta WHERE name = 'schema_version'")) && q.next())
            return q.value(0).toInt();
        return 0;
    };
    auto hasOutbox = [&db]() {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'outbox'")) &&
               q.next();
    };
    // The usual case, a ledger of this version, writes nothing: two programs opening it at
    // once do not wait for each other.
    if (version() == schemaVersion && (postgres || hasOutbox()))
        return true;

    QSqlQuery q(db);
    // The write lock first (SQLite), or a lock of our own (PostgreSQL): two stations
    // starting on one new database must not both create it.
    const bool begun =
        postgres ? q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7412301)"))
                 : q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!begun) {
        SetProblem(QStringLiteral("cannot prepare the ledger: %1").arg(q.lastError().text().trimmed()));
        return false;
    }
    auto fail = [&](const QSqlQuery &query) {
        SetProblem(QStringLiteral("cannot prepare the ledger: %1").arg(query.lastError().text().trimmed()));
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    // Has to come before version is asked again: inside a PostgreSQL transaction a query on a
    // table that does not exist aborts everything after it.
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ledger_meta (name TEXT PRIMARY KEY, value TEXT)")))
        return fail(q);
    // Read again under the lock, as another program may have migrated the store while this one
    // waited. Then the loop below has nothing to do.
    const int from = version();
    if (from > schemaVersion) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        SetProblem(QStringLiteral("the ledger was made by a newer program (schema %1, this program knows %2)")
                       .arg(from)
                       .arg(schemaVersion));
        return false;
    }
    // A new store starts at 0 and runs each step; one at version 1 skips the step that creates the
    // table.
    for (int v = from; v < schemaVersion; ++v) {
        for (const QString &statement : Migration(v, postgres)) {
            if (!q.exec(statement))
                return fail(q);
        }
    }
    // The outbox belongs to the local store alone. AUTOINCREMENT never gives a seq twice, so the
    // numbers keep the order of events even after rows are deleted.
    if (!postgres && !q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                                            "uuid TEXT NOT NULL, payload TEXT NOT NULL)")))
        return fail(q);
    q.prepare(postgres
                  ? QStringLiteral("INSERT INTO ledger_meta (name, value) VALUES ('schema_version', ?) "
                                   "ON CONFLICT (name) DO UPDATE SET value = excluded.value")
                  : QStringLiteral("INSERT OR REPLACE INTO ledger_meta (name, value) VALUES ('schema_version', ?)"));
    q.addBindValue(QString::number(schemaVersion));
    if (!q.exec())
        return fail(q);
    if (!q.exec(QStringLiteral("COMMIT")))
        return fail(q);
    return true;
}

bool Ledger::OpenShared()
{
    const QUrl url(m_target);
    if (!url.isValid() || url.path().size() < 2) {
        SetProblem(QStringLiteral("the ledger connection string is not of the form postgresql://user@host/database"));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(m_remote) ? QSqlDatabase::database(m_remote, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_remote);
    if (!db.isValid()) {
        SetProblem(QStringLiteral("PostgreSQL support is not installed (libqt5sql5-psql)"));
        return false;
    }
    if (db.isOpen())
        db.close();
    // Started before connecting, so a failed attempt also counts towards retryInterval in Send.
    m_lastAttempt.start();
    const QUrlQuery query(url);
    // libpq takes a folder as the host for a Unix socket: "?host=/run/postgresql".
    db.setHostName(query.hasQueryItem(QStringLiteral("host"))
                       ? query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded)
                       : url.host());
    // port() is -1 when the address names none; the driver's default then applies.
    if (url.port() > 0)
        db.setPort(url.port());
    db.setDatabaseName(url.path().mid(1));
    db.setUserName(url.userName());
    // The password comes from ~/.pgpass or PGPASSWORD, which libpq reads itself.
    db.setConnectOptions(QStringLiteral("connect_timeout=3"));
    if (!db.open()) {
        SetProblem(QStringLiteral("the shared ledger cannot be reached: %1").arg(db.lastError().text().trimmed()));
        return false;
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    if (!Migrate(m_remote, true)) {
        db.close();
        return false;
    }
    return true;
}

int Ledger::Waiting() const
{
    if (!m_shared || !m_localOpen)
        return 0;
    QSqlQuery q(QSqlDatabase::database(m_local, false));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM outbox")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

QString Ledger::StatusText() const
{
    const int waiting = Waiting();
    if (waiting == 0)
        return QString();
    return QStringLiteral("ledger offline \u2014 %1 %2 waiting").arg(waiting).arg(waiting == 1 ? "event" : "events");
}

// The result is 64 hex digits. An empty image gives an empty text instead of the digest of no
// bytes, so an image that was not read is not mistaken for a known one.
QString Ledger::Digest(const std::vector<char> &image)
{
    if (image.empty())
        return QString();
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(image.data(), static_cast<int>(image.size())), QCryptographicHash::Sha256)
            .toHex());
}

// Fills only what is empty, so stamping an event again keeps its uuid and time. The uuid matters
// most: it is how later stores find the same row.
void Ledger::Stamp(LedgerEvent &event) const
{
    if (event.uuid.isEmpty())
        event.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!event.time.isValid())
        event.time = QDateTime::currentDateTimeUtc();
    if (event.station.isEmpty())
        event.station = StationName();
    if (event.user.isEmpty()) {
        event.user = qEnvironmentVariable("USER");
        if (event.user.isEmpty())
            event.user = qEnvironmentVariable("LOGNAME");
    }
    if (event.version.isEmpty())
        event.version = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
}

// Works in two calls on one event: first with after false, then with true once the radio was
// written. The second call compares the secrets with the digest the first one left; without a
// first call keyChanged is false. MAC, model, identity and firmware come from the first call only.
void Ledger::Describe(LedgerEvent &event, MirelDevice &device, bool after)
{
    QVariantMap settings;
    QCryptographicHash secrets(QCryptographicHash::Sha256);
    for (const RadioSettings::Value &value : RadioSettings::All(device, true)) {
        // Secrets go into one running hash and nowhere else, so a change can be noticed without
        // keeping them.
        if (RadioSettings::IsSecret(value.first))
            secrets.addData(value.second.toUtf8());
        else
            settings.insert(value.first, value.second);
    }
    const QString digest = Digest(device.Memory());
    if (after) {
        event.settingsAfter = settings;
        event.imageAfter = digest;
        event.keyChanged = !event.secretDigest.isEmpty() && event.secretDigest != secrets.result();
        return;
    }
    event.settingsBefore = settings;
    event.imageBefore = digest;
    event.secretDigest = secrets.result();
    for (const RadioSettings::Value &value : RadioSettings::Header(device)) {
        if (value.first == QLatin1String("mac"))
            event.mac = value.second;
        else if (value.first == QLatin1String("model"))
            event.model = value.second;
        else if (value.first == QLatin1String("identity"))
            event.identity = value.second;
        else if (value.first == QLatin1String("firmware"))
            event.firmware = value.second;
    }
}

// Fills only the before side, as a backup has no written state to compare, and records into the
// default ledger.
void Ledger::RecordBackup(MirelDevice &device, const QString &file, const QString &outcome)
{
    LedgerEvent e;
    e.operation = QString::fromLatin1(opBackup);
    e.port = QString::fromStdString(device.SerialSets().PortName());
    Describe(e, device, false);
    e.snapshot = file;
    e.outcome = outcome;
    Default().Record(e);
}

QSqlQuery Ledger::StoreQuery(const QSqlDatabase &db)
{
    // A repeated uuid updates only the columns that a finished operation adds, from settings_after
    // to details; time, station and the before side stay as first stored.
    QSqlQuery q(db);
    QStringList marks;
    for (int i = 0; i < Columns().size(); ++i)
        marks << QStringLiteral("?");
    // The whole event each time: storing it again (an outbox sent twice) changes nothing.
    q.prepare(QStringLiteral("INSERT INTO events (%1) VALUES (%2) "
                             "ON CONFLICT (uuid) DO UPDATE SET settings_after = excluded.settings_after, "
                             "key_changed = excluded.key_changed, image_after = excluded.image_after, "
                             "snapshot = excluded.snapshot, outcome = excluded.outcome, "
                             "undo_uuid = excluded.undo_uuid, details = excluded.details")
                  .arg(Columns().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    return q;
}

bool Ledger::Store(QSqlQuery &insert, const LedgerEvent &event)
{
    const QVariantMap row = Row(event);
    // By position, so the same statement takes the next event.
    const QStringList columns = Columns();
    for (int i = 0; i < columns.size(); ++i)
        insert.bindValue(i, row.value(columns[i]));
    if (!insert.exec()) {
        SetProblem(QStringLiteral("cannot store an event: %1").arg(insert.lastError().text().trimmed()));
        return false;
    }
    return true;
}

bool Ledger::Store(const QString &connection, const LedgerEvent &event)
{
    QSqlQuery insert = StoreQuery(QSqlDatabase::database(connection, false));
    return Store(insert, event);
}

// The payload is the full row as JSON, so Send needs nothing else. One event may stand here twice,
// once from Record and once from Complete; the higher seq is sent later and wins.
bool Ledger::Enqueue(const LedgerEvent &event)
{
    QSqlQuery q(QSqlDatabase::database(m_local, false));
    q.prepare(QStringLiteral("INSERT INTO outbox (uuid, payload) VALUES (?, ?)"));
    q.addBindValue(event.uuid);
    q.addBindValue(ToJson(Row(event)));
    if (!q.exec()) {
        SetProblem(QStringLiteral("cannot keep an event in the outbox: %1").arg(q.lastError().text().trimmed()));
        return false;
    }
    return true;
}

// Returns the row id, 0 if the event was not kept at all, or -1 if it was queued but has no id
// yet. The event is stamped in any case, and its uuid is what Complete needs later.
qint64 Ledger::Record(LedgerEvent &event)
{
    Stamp(event);
    if (!m_localOpen)
        return 0;
    if (!m_shared) {
        if (!Store(m_local, event))
            return 0;
        // Looked up by uuid because the store may have updated an existing row instead of
        // inserting one.
        QSqlQuery q(QSqlDatabase::database(m_local, false));
        q.prepare(QStringLiteral("SELECT id FROM events WHERE uuid = ?"));
        q.addBindValue(event.uuid);
        event.id = q.exec() && q.next() ? q.value(0).toLongLong() : 0;
        return event.id;
    }
    // Through the outbox, so the shared database sees the events in the order they happened.
    if (!Enqueue(event))
        return 0;
    Send(false);
    if (m_remoteOpen) {
        QSqlQuery q(QSqlDatabase::database(m_remote, false));
        q.prepare(QStringLiteral("SELECT id FROM events WHERE uuid = ?"));
        q.addBindValue(event.uuid);
        if (q.exec() && q.next())
            event.id = q.value(0).toLongLong();
    }
    return event.id > 0 ? event.id : -1;
}

// Stores the whole event again under its uuid, which updates the row made by Record. In shared
// mode true means the event is in the outbox, not that the server has it.
bool Ledger::Complete(const LedgerEvent &event)
{
    if (event.uuid.isEmpty() || !m_localOpen)
        return false;
    if (!m_shared)
        return Store(m_local, event);
    if (!Enqueue(event))
        return false;
    Send(false);
    return true;
}

// Ignores the retry interval, so an absent server is tried at once.
bool Ledger::Flush()
{
    return Send(true);
}

// Moves the outbox to the server batch by batch, each in one transaction: store, commit, then
// delete locally. That order means an event can be sent twice but is not lost between the two
// stores. Without force, an absent server is tried again only after retryInterval.
bool Ledger::Send(bool force)
{
    if (!m_shared || !m_localOpen)
        return true;
    // An unreachable server is asked again now and then, not before every event.
    const bool due = force || !m_lastAttempt.isValid() || m_lastAttempt.elapsed() >= retryInterval;
    if ((!m_remoteOpen || !QSqlDatabase::database(m_remote, false).isOpen()) && due)
        m_remoteOpen = OpenShared();
    if (!m_remoteOpen) {
        const int waiting = Waiting();
        if (waiting > 0)
            SetProblem(StatusText());
        return waiting == 0;
    }
    QSqlDatabase local = QSqlDatabase::database(m_local, false);
    QSqlDatabase remote = QSqlDatabase::database(m_remote, false);
    for (;;) {
        QSqlQuery next(local);
        // At most 200 events go in one transaction: 450 waiting events take batches of 200, 200
        // and 50, and the next query finds none and ends the loop.
        if (!next.exec(QStringLiteral("SELECT seq, payload FROM outbox ORDER BY seq LIMIT 200")))
            return false;
        QList<QPair<qint64, QVariantMap>> batch;
        while (next.next())
            batch.append({next.value(0).toLongLong(), FromJson(next.value(1).toString())});
        // Closes the read cursor before the DELETE writes to the same table.
        next.finish();
        if (batch.isEmpty())
            break;
        if (!remote.transaction()) {
            remote.close();
            m_remoteOpen = false;
            SetProblem(StatusText());
            return false;
        }
        bool ok = true;
        {
            QSqlQuery insert = StoreQuery(remote);
            for (const auto &item : batch) {
                if (!Store(insert, FromRow(item.second))) {
                    ok = false;
                    break;
                }
            }
            ok = ok && remote.commit();
            // Rolled back while the statement is still held: PostgreSQL refuses to free a
            // statement inside a failed transaction, and Qt warns when it cannot.
            if (!ok)
                remote.rollback();
        }
        if (!ok) {
            remote.close();
            m_remoteOpen = false;
            SetProblem(StatusText());
            return false;
        }
        // Only what the server holds leaves the outbox; a send repeated after a failure
        // here stores the same events again, which changes nothing.
        QSqlQuery done(local);
        // Events queued meanwhile have a higher seq than the last one of the batch and stay.
        done.prepare(QStringLiteral("DELETE FROM outbox WHERE seq <= ?"));
        done.addBindValue(batch.last().first);
        done.exec();
    }
    SetProblem(QString());
    return true;
}

// In shared mode the local events table is not offered as a substitute, since new events go to the
// server through the outbox. An empty name means that nothing can be read now.
QString Ledger::ReadConnection()
{
    if (!m_shared)
        return m_localOpen ? m_local : QString();
    if (!m_remoteOpen)
        Send(false);
    return m_remoteOpen ? m_remote : QString();
}

// The where text is put into the statement as it stands, so it may hold only fixed column names
// and ? marks; the data belongs in values, in the same order. A failed query gives an empty list
// and sets the problem.
QList<LedgerEvent> Ledger::Select(const QString &connection, const QString &where, const QVariantList &values,
                                  int limit)
{
    QList<LedgerEvent> out;
    QSqlQuery q(QSqlDatabase::database(connection, false));
    QStringList columns;
    for (const QString &column : Columns())
        columns << QStringLiteral("e.") + column;
    // The inner SELECT turns the uuid of the undo event into its id in this store; without one it
    // is NULL and reads as 0.
    QString sql = QStringLiteral("SELECT e.id, (SELECT u.id FROM events u WHERE u.uuid = e.undo_uuid), %1 "
                                 "FROM events e %2 ORDER BY e.time, e.id")
                      .arg(columns.join(QStringLiteral(", ")), where);
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        SetProblem(QStringLiteral("cannot read the ledger: %1").arg(q.lastError().text().trimmed()));
        return out;
    }
    while (q.next()) {
        QVariantMap row;
        // Two columns, id and undo id, come first: uuid is c = 0 and is read from column 2.
        for (int c = 0; c < Columns().size(); ++c)
            row.insert(Columns()[c], q.value(c + 2));
        LedgerEvent e = FromRow(row);
        e.id = q.value(0).toLongLong();
        e.undoEvent = q.value(1).toLongLong();
        out.append(e);
    }
    return out;
}

void Ledger::FilterClause(const Filter &filter, QString &where, QVariantList &values) const
{
    QStringList conditions;
    // Text filters ignore case, and an empty one sets no condition.
    auto add = [&](const QString &column, const QString &value) {
        if (value.isEmpty())
            return;
        conditions << QStringLiteral("upper(e.%1) = upper(?)").arg(column);
        values << value;
    };
    if (!filter.mac.isEmpty()) {
        // Any spelling of a MAC address finds it; events hold the canonical one, which the
        // index on the column can then look up.
        std::vector<char> bytes;
        // Input that does not parse as six bytes is compared as plain text instead.
        if (RadioSettings::ParseBytes(filter.mac, 6, bytes)) {
            conditions << QStringLiteral("e.mac = ?");
            values << RadioSettings::Address(bytes);
        } else {
            add(QStringLiteral("mac"), filter.mac);
        }
    }
    add(QStringLiteral("model"), filter.model);
    add(QStringLiteral("station"), filter.station);
    add(QStringLiteral("operation"), filter.operation);
    if (filter.since.isValid()) {
        conditions << QStringLiteral("e.time >= ?");
        values << TimeText(filter.since);
    }
    where = conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QSqlDatabase Ledger::Database()
{
    const QString connection = ReadConnection();
    return connection.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(connection, false);
}

// An empty list can mean no match as well as no readable ledger.
QList<LedgerEvent> Ledger::Find(const Filter &filter)
{
    const QString connection = ReadConnection();
    if (connection.isEmpty())
        return {};
    QString where;
    QVariantList values;
    FilterClause(filter, where, values);
    return Select(connection, where, values, filter.limit);
}

std::optional<LedgerEvent> Ledger::Event(qint64 id)
{
    const QString connection = ReadConnection();
    if (connection.isEmpty())
        return std::nullopt;
    const QList<LedgerEvent> found = Select(connection, QStringLiteral("WHERE e.id = ?"), {id}, 1);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

bool Ledger::PrepareClaims(QSqlDatabase &db)
{
    // Made on first use: a ledger that never provisioned a plan has no such table.
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS plan_claims (scope TEXT NOT NULL, name TEXT NOT NULL, "
                              "holder TEXT NOT NULL, PRIMARY KEY (scope, name))")))
        return true;
    // Two stations creating it at once: PostgreSQL refuses the second, and the table is there.
    if (QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM plan_claims")))
        return true;
    SetProblem(QStringLiteral("cannot prepare the ledger's claims: %1").arg(q.lastError().text().trimmed()));
    return false;
}

// Returns who holds the claim after the attempt, so the caller compares it with its own name. If A
// holds it and B asks, the insert does nothing and B gets A; A asking again gets A. An empty text
// means the claim could not be settled.
QString Ledger::Claim(const QString &scope, const QString &what, const QString &holder)
{
    QSqlDatabase db = Database();
    if (!db.isOpen() || !PrepareClaims(db))
        return QString();
    QSqlQuery q(db);
    // The primary key decides: of two stations inserting at once, one row stays.
    q.prepare(QStringLiteral("INSERT INTO plan_claims (scope, name, holder) VALUES (?, ?, ?) "
                             "ON CONFLICT (scope, name) DO NOTHING"));
    q.addBindValue(scope);
    q.addBindValue(what);
    q.addBindValue(holder);
    if (!q.exec()) {
        SetProblem(QStringLiteral("cannot take a claim in the ledger: %1").arg(q.lastError().text().trimmed()));
        return QString();
    }
    QSqlQuery read(db);
    read.prepare(QStringLiteral("SELECT holder FROM plan_claims WHERE scope = ? AND name = ?"));
    read.addBindValue(scope);
    read.addBindValue(what);
    if (!read.exec() || !read.next()) {
        SetProblem(QStringLiteral("cannot read a claim in the ledger: %1").arg(read.lastError().text().trimmed()));
        return QString();
    }
    return read.value(0).toString();
}

bool Ledger::Release(const QString &scope, const QString &what, const QString &holder)
{
    QSqlDatabase db = Database();
    if (!db.isOpen() || !PrepareClaims(db))
        return false;
    QSqlQuery q(db);
    // The holder is part of the condition, so one station does not give back another's claim.
    q.prepare(QStringLiteral("DELETE FROM plan_claims WHERE scope = ? AND name = ? AND holder = ?"));
    q.addBindValue(scope);
    q.addBindValue(what);
    q.addBindValue(holder);
    if (!q.exec()) {
        SetProblem(QStringLiteral("cannot give a claim back in the ledger: %1").arg(q.lastError().text().trimmed()));
        return false;
    }
    // A claim of another holder survives the DELETE and gives false; a claim that was not there to
    // begin with gives true.
    return !Claims(scope).contains(what);
}

QMap<QString, QString> Ledger::Claims(const QString &scope)
{
    QMap<QString, QString> claims;
    QSqlDatabase db = Database();
    if (!db.isOpen() || !PrepareClaims(db))
        return claims;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name, holder FROM plan_claims WHERE scope = ?"));
    q.addBindValue(scope);
    if (!q.exec())
        return claims;
    while (q.next())
        claims.insert(q.value(0).toString(), q.value(1).toString());
    return claims;
}
