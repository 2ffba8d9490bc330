// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogRoute.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

// Runs a QtTest object with the program's settings and data folders redirected
// to a temporary folder, so tests never touch a user's real log or settings.
#define PANEKIT_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char **argv)                                                             \
    {                                                                                           \
        QTemporaryDir panekitTestHome;                                                          \
        qputenv("TUNEWRIGHT_SETTINGS_FILE", panekitTestHome.filePath("settings.ini").toUtf8()); \
        qputenv("TUNEWRIGHT_DATA_DIR", panekitTestHome.path().toUtf8());                        \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                     \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                            \
        QApplication app(argc, argv);                                                           \
        TestClass test;                                                                         \
        QTest::qInit(&test, argc, argv);                                                        \
        LogRoute::Install();                                                                    \
        const int result = QTest::qRun();                                                       \
        LogRoute::Uninstall();                                                                  \
        QTest::qCleanup();                                                                      \
        return result;                                                                          \
    }
