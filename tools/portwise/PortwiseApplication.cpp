// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortwiseApplication.h"

#include "ToolLog.h"

#include <exception>

// Catches exceptions at the point where Qt hands an event to its receiver, logs them and keeps the
// first one for the tool, which asks HasError() and CaughtError() after its waits. The state is
// static and the text is guarded by a mutex, because notify() runs in whichever thread delivers
// the event.
std::atomic<bool> PortwiseApplication::s_failed{false};
std::mutex PortwiseApplication::s_mutex;
QString PortwiseApplication::s_error;

PortwiseApplication::PortwiseApplication(int &argc, char **argv) : QCoreApplication(argc, argv) {}

QString PortwiseApplication::CaughtError()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_error;
}

void PortwiseApplication::Remember(const QString &error)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // exchange() returns the old value, so later errors are logged but do not replace the first.
    // The flag goes up before the text is stored, yet under the lock, so a thread that sees
    // HasError() and then calls CaughtError() waits for the text.
    if (!s_failed.exchange(true))
        s_error = error;
}

bool PortwiseApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QCoreApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        TW_LOG(lcCli, logError, "portwise: error while handling an event: " << e.what());
        Remember(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        TW_LOG(lcCli, logError, "portwise: unknown error while handling an event");
        Remember(QStringLiteral("unknown error"));
    }
    return false;
}
