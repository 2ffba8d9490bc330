// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateTestSettings.h"

#include "LogRoute.h"
#include "Preferences.h"

#include <QTemporaryDir>

// Points the settings and data variables into a temporary folder before the Preferences call
// stores the reply timeout, an order that keeps that call on the private settings.
void UsePrivateTestSettings(int commTimeoutMs)
{
    // Static, so the folder lasts until the program exits.
    static QTemporaryDir dir;
    qputenv("TUNEWRIGHT_SETTINGS_FILE", (dir.path() + "/settings.ini").toLocal8Bit());
    qputenv("TUNEWRIGHT_DATA_DIR", (dir.path() + "/data").toLocal8Bit());
    qunsetenv("TUNEWRIGHT_EXTRA_PORTS");
    qunsetenv("TUNEWRIGHT_LEDGER");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Preferences::Instance().CommTimeout(commTimeoutMs);
    if (qEnvironmentVariableIsSet("QUERY_TEST_LOG")) {
        LogRoute::Trace(true);
        LogRoute::ErrorSink(true);
    }
}
