// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class LoopbackRunner;

// Records what a loopback runner did to a radio in the ledger: each test series that
// ended (runs, passes, percentage, verdict, or why it broke off) and each hard reset.
// A child of its LoopbackRunner, on its thread.
class LedgerLoopbackRecorder : public QObject
{
    Q_OBJECT

public:
    explicit LedgerLoopbackRecorder(LoopbackRunner *runner);

private:
    void Record(const char *operation, const QString &outcome, const QVariantMap &details);
    QVariantMap Series() const;

    LoopbackRunner *m_runner = nullptr;
};
