// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main of a query engine test: private settings with a short reply timeout and an
// application object that records errors thrown out of slots.

#include "ErrorRecordingApplication.h"
#include "PrivateTestSettings.h"

#include <QApplication>

#include <gtest/gtest.h>

using QueryTestApp = ErrorRecordingApplication<QApplication>;

// Short enough for a walk over 32 settings within half a minute, long enough for the port
// thread's polling pauses on a busy machine.
#define QUERY_TEST_MAIN()                       \
    int main(int argc, char **argv)             \
    {                                           \
        UsePrivateTestSettings(600);            \
        QueryTestApp app(argc, argv);           \
        ::testing::InitGoogleTest(&argc, argv); \
        return RUN_ALL_TESTS();                 \
    }
