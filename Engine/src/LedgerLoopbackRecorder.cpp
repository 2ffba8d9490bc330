// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/LedgerLoopbackRecorder.h>

#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/LoopbackRunner.h>
#include "MirelDevice.h"

// Turns the signals of a loopback runner into ledger events. Each handler picks an outcome text
// and hands it to Record, which adds the radio under test and stores the event in the default
// ledger. Loopback outcomes carry the counts that Series reads from the runner at that moment,
// while a hard reset carries none. The runner is also the QObject parent, so the recorder is
// deleted with it.
LedgerLoopbackRecorder::LedgerLoopbackRecorder(LoopbackRunner *runner) : QObject(runner), m_runner(runner)
{
    connect(runner, &LoopbackRunner::Finished, this, [this](bool passed, int, int) {
        Record(Ledger::opLoopback, passed ? QStringLiteral("PASS") : QStringLiteral("FAIL"), Series());
    });
    connect(runner, &LoopbackRunner::Failed, this,
            [this](const QString &reason) { Record(Ledger::opLoopback, QStringLiteral("FAIL: ") + reason, Series()); });
    connect(runner, &LoopbackRunner::HardResetDone, this, [this](const QString &, bool ok) {
        Record(Ledger::opHardReset,
               ok ? QStringLiteral("reset and found again")
                  : QStringLiteral("the radio did not answer after the reset"),
               {});
    });
}

QVariantMap LedgerLoopbackRecorder::Series() const
{
    const int done = m_runner->Successes() + m_runner->Failures();
    QVariantMap d;
    d.insert(QStringLiteral("runs"), done);
    d.insert(QStringLiteral("runs_asked"), m_runner->TotalRuns());
    d.insert(QStringLiteral("passes"), m_runner->Successes());
    // A failure can arrive before a run has counted, so zero runs give 0.0 instead of a division
    // by zero; 7 passes and 1 failure give 87.5.
    d.insert(QStringLiteral("percentage"), done > 0 ? 100.0 * m_runner->Successes() / done : 0.0);
    d.insert(QStringLiteral("criteria"), m_runner->Criteria());
    return d;
}

void LedgerLoopbackRecorder::Record(const char *operation, const QString &outcome, const QVariantMap &details)
{
    LedgerEvent e;
    e.operation = QString::fromLatin1(operation);
    // The cast gives null for no radio or another device type, and the event is then stored
    // without port and description.
    if (auto *radio = dynamic_cast<MirelDevice *>(m_runner->RadioUnderTest())) {
        e.port = QString::fromStdString(radio->SerialSets().PortName());
        Ledger::Describe(e, *radio, false);
    }
    e.outcome = outcome;
    e.details = details;
    // The verdict hangs on the outcome's first letters, so a passing text must start with PASS.
    if (!details.isEmpty())
        e.details.insert(QStringLiteral("verdict"), outcome.startsWith(QLatin1String("PASS")) ? "PASS" : "FAIL");
    Ledger::Default().Record(e);
}
