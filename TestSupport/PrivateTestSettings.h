// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

// Call first in a test's main, before anything reads the preferences or the loggers: private
// settings and data folders for the run, no extra ports and no ledger from the environment
// (it may be a team's shared one), the offscreen platform unless another is set, the reply
// timeout `commTimeoutMs`. QUERY_TEST_LOG=1 echoes the device and trace lines on standard error.
void UsePrivateTestSettings(int commTimeoutMs);

// Runs the event loop until `done` holds or the time is up; returns `done()`.
template <typename Done>
bool WaitUntil(Done done, int timeoutMs = 120000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return done();
}
