// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A GoogleTest environment for tests that run with GoogleTest's own main: settings and data
// folders of the run's own (never the user's: their ledger may be a team's shared one), no
// ledger from the environment, and a core application for the whole run. Register it once:
//   auto *const environment = static_cast<PrivateDataEnvironment *>(
//       ::testing::AddGlobalTestEnvironment(new PrivateDataEnvironment));
class PrivateDataEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        qputenv("TUNEWRIGHT_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
        qputenv("TUNEWRIGHT_DATA_DIR", dir.filePath("data").toUtf8());
        qunsetenv("TUNEWRIGHT_LEDGER");
        static int argc = 1;
        static char name[] = "test";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

    QTemporaryDir dir;
    std::unique_ptr<QCoreApplication> app;
};
