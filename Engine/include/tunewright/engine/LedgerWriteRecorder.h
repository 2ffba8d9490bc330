// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/LedgerEvent.h>

#include <QObject>
#include <QString>

#include <vector>

class ConfigurationWriter;
class Ledger;
class MirelDevice;

// Keeps the ledger's record of one configuration write: the snapshot and the write are
// stored before the first byte goes to the radio, and the write's outcome, in the words
// the user saw, when the sequence ends. A child of its ConfigurationWriter, on its thread.
class LedgerWriteRecorder : public QObject
{
    Q_OBJECT

public:
    explicit LedgerWriteRecorder(ConfigurationWriter *writer);
    ~LedgerWriteRecorder() override;

    // The operation recorded for the next writes (Ledger::opWrite unless set).
    void Operation(const QString &operation) { m_operation = operation; }
    QString Operation() const { return m_operation; }
    // The ledger the next writes are recorded into (not owned; used on this thread); null:
    // Ledger::Default().
    void Into(Ledger *ledger) { m_ledger = ledger; }

    // The snapshot of `device` (not owned; it outlives the sequence) is saved; the write
    // is about to start on `port`.
    void Begin(MirelDevice *device, const QString &port, const QString &snapshot);
    // The sequence ended without one of the writer's end signals (cancelled, or it could
    // not start after the snapshot); nothing was written.
    void End(const QString &outcome);

private:
    void Complete(const QString &outcome, bool readAfter);
    Ledger &Target() const;

    ConfigurationWriter *m_writer = nullptr;
    Ledger *m_ledger = nullptr;
    MirelDevice *m_device = nullptr;
    QString m_operation;
    LedgerEvent m_event;
    bool m_open = false;
};
