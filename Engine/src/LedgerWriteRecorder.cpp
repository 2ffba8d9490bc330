// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/LedgerWriteRecorder.h>

#include <tunewright/engine/ConfigurationWriter.h>
#include <tunewright/engine/Ledger.h>
#include "MirelDevice.h"
#include <tunewright/engine/RadioSettings.h>

// Keeps a ledger record of each configuration write. Begin stores a snapshot event and a write
// event marked as in progress; the writer's signals, or End, then finish that write event through
// Complete. The flag m_open lets the first ending count and ignores later ones. The writer is the
// QObject parent, so the recorder is deleted with it.
LedgerWriteRecorder::LedgerWriteRecorder(ConfigurationWriter *writer)
    : QObject(writer), m_writer(writer), m_operation(QString::fromLatin1(Ledger::opWrite))
{
    connect(writer, &ConfigurationWriter::RadioWritten, this,
            [this] { Complete(QStringLiteral("written and verified"), true); });
    // Accepted decides whether the radio is described again: a write can fail after the radio took
    // the image, and the event then still gets its after state.
    connect(writer, &ConfigurationWriter::Failed, this,
            [this](const QString &reason) { Complete(reason, m_writer->Accepted()); });
    connect(writer, &ConfigurationWriter::MacMismatch, this,
            [this](const std::vector<char> &expected, const std::vector<char> &found) {
                Complete(QStringLiteral("refused: the radio on the port is %1, not %2")
                             .arg(RadioSettings::Address(found), RadioSettings::Address(expected)),
                         m_writer->Accepted());
            });
}

LedgerWriteRecorder::~LedgerWriteRecorder()
{
    // Closes a write still open so its event does not stay in progress; passing false keeps the
    // device untouched.
    if (m_open)
        Complete(QStringLiteral("cancelled"), false);
}

void LedgerWriteRecorder::Begin(MirelDevice *device, const QString &port, const QString &snapshot)
{
    // An unfinished write is closed first, because m_event and m_device are overwritten below.
    if (m_open)
        Complete(QStringLiteral("cancelled"), false);
    Ledger &ledger = Target();
    m_device = device;

    // The snapshot and the write describe the same radio as it was.
    LedgerEvent before;
    before.port = port;
    Ledger::Describe(before, *device, false);

    LedgerEvent saved = before;
    saved.operation = QString::fromLatin1(Ledger::opSnapshot);
    saved.snapshot = snapshot;
    saved.outcome = QStringLiteral("saved");
    ledger.Record(saved);

    m_event = before;
    m_event.operation = m_operation;
    m_event.snapshot = snapshot;
    // Read after the snapshot is recorded, this uuid links the write to the snapshot that can undo
    // it.
    m_event.undoUuid = saved.uuid;
    m_event.outcome = QString::fromLatin1(Ledger::inProgress);
    ledger.Record(m_event);
    m_open = true;
}

void LedgerWriteRecorder::End(const QString &outcome)
{
    Complete(outcome, false);
}

void LedgerWriteRecorder::Complete(const QString &outcome, bool readAfter)
{
    // Makes a second ending harmless, such as End called after RadioWritten.
    if (!m_open)
        return;
    m_open = false;
    // The model holds the image written once the radio took it, its old image otherwise.
    if (m_device && readAfter)
        Ledger::Describe(m_event, *m_device, true);
    m_event.outcome = outcome;
    Target().Complete(m_event);
    m_device = nullptr;
}

Ledger &LedgerWriteRecorder::Target() const
{
    // Looked up on each call, so m_ledger has to stay the same between Begin and Complete for both
    // to reach one ledger.
    return m_ledger ? *m_ledger : Ledger::Default();
}
