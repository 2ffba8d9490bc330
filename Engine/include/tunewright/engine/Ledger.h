// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/LedgerEvent.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <QString>

#include <optional>
#include <vector>

class MirelDevice;

// The provisioning ledger: one event for every operation that touched a radio. By
// default a SQLite file in the data folder ("Ledger.sqlite"); with a connection string
// ("postgresql://user@host:port/db", preference `Ledger` or TUNEWRIGHT_LEDGER) a shared
// PostgreSQL database, with the local file as an outbox while the server cannot be
// reached. A ledger fault is reported through Problem() and never thrown: the work it
// records goes on. Every statement binds its values. Used on the thread that made it.
class Ledger
{
public:
    // Operation names as stored.
    static constexpr const char *opSnapshot = "snapshot";
    static constexpr const char *opWrite = "write";
    static constexpr const char *opBackup = "backup";
    static constexpr const char *opRestore = "restore";
    static constexpr const char *opLoopback = "loopback";
    static constexpr const char *opHardReset = "hard-reset";
    // A network plan first used: its settings, digest and system ID, once per network.
    static constexpr const char *opPlan = "plan";
    // One radio of a network plan written or re-verified.
    static constexpr const char *opProvision = "provision";
    // The outcome of an event begun and not completed (yet, or ever).
    static constexpr const char *inProgress = "in progress";
    // Version of the schema this program writes; older files are migrated on open.
    static constexpr int schemaVersion = 2;

    struct Filter
    {
        QString mac;
        QString model;
        QString station;
        QString operation;
        QDateTime since; // invalid: no bound
        int limit = 0;   // 0: all
    };

    // `target` empty: DefaultTarget(). `localFile` empty: "Ledger.sqlite" in the data folder
    // (the ledger itself, or the outbox of a shared one).
    explicit Ledger(const QString &target = QString(), const QString &localFile = QString());
    ~Ledger();
    Ledger(const Ledger &) = delete;
    Ledger &operator=(const Ledger &) = delete;

    // TUNEWRIGHT_LEDGER, else the preference `Ledger`; empty means the local file.
    static QString DefaultTarget();
    // The preference `StationName`, else the host name.
    static QString StationName();
    // The ledger every write of this process records into (opened on first use).
    static Ledger &Default();
    // Replaces the default ledger (tests, tools with a --ledger option); null closes it.
    static void SetDefault(Ledger *ledger);

    bool Shared() const { return m_shared; }
    // Whether events can be stored at all (locally or into the outbox).
    bool Usable() const;
    // What went wrong last, for people; empty when all is well.
    QString Problem() const { return m_problem; }
    // "ledger offline — N events waiting" while a shared ledger has an outbox; else empty.
    QString StatusText() const;
    int Waiting() const;
    QString LocalFile() const { return m_localFile; }
    // The connection string it was made with (DefaultTarget() when none was given).
    QString Target() const { return m_target; }

    // Fills who/where/when (station, user, version, time, uuid) where empty.
    void Stamp(LedgerEvent &event) const;
    // Facts of a radio: MAC, model, identity, firmware, named settings, image digest,
    // written into the "before" (or "after") half of `event`.
    static void Describe(LedgerEvent &event, MirelDevice &device, bool after);
    static QString Digest(const std::vector<char> &image);

    // A back-up of `device` into `file` ended with `outcome`; recorded in the default ledger.
    static void RecordBackup(MirelDevice &device, const QString &file, const QString &outcome);

    // Stores an event (stamped first); its id (local or shared), or 0 when it could not
    // be stored. The event's outcome may be Ledger::inProgress, to Complete later.
    qint64 Record(LedgerEvent &event);
    // Stores the final state of an event recorded before (matched by uuid).
    bool Complete(const LedgerEvent &event);
    // Sends what waits in the outbox to the shared database, in order; true when empty.
    bool Flush();

    QList<LedgerEvent> Find(const Filter &filter);
    // The WHERE clause of `filter` over the events table "e", with its values to bind.
    void FilterClause(const Filter &filter, QString &where, QVariantList &values) const;
    // The connection events are read from (the shared database, or the local file); not
    // open when neither can be read.
    QSqlDatabase Database();
    std::optional<LedgerEvent> Event(qint64 id);

    // Takes the name `what` within `scope` (a network plan's slot) for `holder`, unless
    // someone holds it already: one statement that cannot succeed twice, in SQLite and in
    // PostgreSQL alike, so two stations on one ledger never take the same slot. Returns the
    // holder after the attempt (`holder` when it was taken now or before by the same
    // holder); empty when the ledger cannot be reached.
    QString Claim(const QString &scope, const QString &what, const QString &holder);
    // Gives a claim back when `holder` still holds it; true when it is free afterwards.
    bool Release(const QString &scope, const QString &what, const QString &holder);
    // Every claim of `scope`: name -> holder.
    QMap<QString, QString> Claims(const QString &scope);

    // The statements that bring a database of version `from` to `from + 1`, in SQLite's
    // dialect (PostgreSQL's differs only in the key column type).
    static QStringList Migration(int from, bool postgres = false);

private:
    bool OpenLocal();
    bool OpenShared();
    bool Migrate(const QString &connection, bool postgres);
    bool MoveAsideCorrupt(const QString &why);
    // The statement that stores (or updates) one event, prepared on `db`.
    QSqlQuery StoreQuery(const QSqlDatabase &db);
    bool Store(QSqlQuery &insert, const LedgerEvent &event);
    bool Store(const QString &connection, const LedgerEvent &event);
    bool Enqueue(const LedgerEvent &event);
    bool Send(bool force);
    QList<LedgerEvent> Select(const QString &connection, const QString &where, const QVariantList &values, int limit);
    QString ReadConnection();
    bool PrepareClaims(QSqlDatabase &db);
    void SetProblem(const QString &text);

    QString m_target;
    QString m_localFile;
    QString m_local; // connection names
    QString m_remote;
    bool m_shared = false;
    bool m_localOpen = false;
    bool m_remoteOpen = false;
    QString m_problem;
    QElapsedTimer m_lastAttempt;
    static constexpr qint64 retryInterval = 30000;
};
