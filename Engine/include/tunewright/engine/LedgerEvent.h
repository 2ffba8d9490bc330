// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// One operation that touched a radio, as the ledger keeps it: who did what where, the
// named settings before and after (never the data-encryption key, only whether it
// changed), digests of the images and the outcome in the words the user saw. A value
// type; `id` is the store's own number, `uuid` names the event in every store.
struct LedgerEvent
{
    qint64 id = 0;
    QString uuid;
    QDateTime time; // UTC
    QString station;
    QString user;
    QString version;
    QString operation; // one of the Ledger::op* names
    QString port;
    QString mac;
    QString model;
    QString identity;
    QString firmware;
    QVariantMap settingsBefore;
    QVariantMap settingsAfter;
    bool keyChanged = false;
    QString imageBefore; // SHA-256, lower-case hex; empty when unknown
    QString imageAfter;
    QString snapshot; // profile file holding the settings before the operation
    QString outcome;
    // For a write: the event of the snapshot it can be undone with (0: none).
    qint64 undoEvent = 0;
    QString undoUuid;
    // Operation-specific facts (loopback runs, passes, percentage, verdict).
    QVariantMap details;
    // Digest of the secret settings before the operation, to tell whether they changed;
    // held in memory only, never stored.
    QByteArray secretDigest;
};
