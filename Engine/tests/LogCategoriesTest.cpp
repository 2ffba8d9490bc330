// SPDX-License-Identifier: GPL-3.0-or-later
// Every library's logging category takes the one log route: its lines reach the application
// log file (and standard error when that sink is on), never standard output, from the test's
// thread and from another alike, and its trace lines follow the Trace rule.
#include "FluxorLog.h"
#include "LoggerTS.h"
#include "PortwiseLog.h"
#include "UtilitiesLog.h"
#include <tunewright/engine/EngineLog.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// The category is held as a pointer to the function that returns it, the form in which Qt declares
// logging categories, so one test body can serve each row.
struct CategoryRow
{
    const char *name;
    const QLoggingCategory &(*category)();
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const CategoryRow &row, std::ostream *os)
{
    *os << row.name;
}

class LogCategoriesTest : public ::testing::TestWithParam<CategoryRow>
{
protected:
    // The logger and the route are shared by the whole process, so the old folder and switches are
    // saved before the test changes them.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldDir = LoggerTS::Instance().LogPath();
        LoggerTS::Instance().LogPath(dir.path().toStdString());
        LoggerTS::Instance().LogName("Categories.log");
        trace = LogRoute::Trace();
        echo = LogRoute::ErrorSink();
    }
    // Runs before `dir` is destroyed, so the logger stops pointing at the temporary folder before
    // that folder is deleted.
    void TearDown() override
    {
        LogRoute::Trace(trace);
        LogRoute::ErrorSink(echo);
        LoggerTS::Instance().LogPath(oldDir);
        LoggerTS::Instance().LogName("Tunewright.log");
    }

    // A file that cannot be opened reads as empty, which makes the searches for expected lines
    // fail.
    std::string Log() const
    {
        QFile file(dir.filePath("Categories.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir dir;
    std::string oldDir;
    bool trace = false;
    bool echo = false;
};

TEST_P(LogCategoriesTest, LinesReachTheFileAndNotStandardOutput)
{
    const CategoryRow &row = GetParam();
    const QLoggingCategory &(*category)() = row.category;
    EXPECT_EQ(std::string(category().categoryName()), row.name);

    LogRoute::ErrorSink(true);
    LogRoute::Trace(false);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    TW_LOG_TEXT(category, logTrace, row.name << " hidden trace");
    TW_LOG_TEXT(category, logDevice, row.name << " event");
    // Trace is switched on before the thread starts and the thread is joined before the captures
    // end, so both of its lines must be present while the earlier trace line stays hidden.
    LogRoute::Trace(true);
    std::thread worker([&] {
        TW_LOG_TEXT(category, logTrace, row.name << " thread trace");
        TW_LOG_TEXT(category, logError, row.name << " thread error");
    });
    worker.join();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();

    const std::string log = Log();
    const std::string name(row.name);
    // A logDevice line is tagged General, so the row for the port category expects
    // "tunewright.port [General] tunewright.port event".
    for (const std::string &shown :
         {name + " [General] " + name + " event\n", name + " [Trace] " + name + " thread trace\n",
          name + " [Error] " + name + " thread error\n"}) {
        EXPECT_NE(log.find(shown), std::string::npos) << shown << log;
        EXPECT_NE(err.find(shown), std::string::npos) << shown << err;
    }
    EXPECT_EQ(log.find("hidden trace"), std::string::npos) << log;
    EXPECT_EQ(err.find("hidden trace"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

const CategoryRow rows[] = {
    {"tunewright.files", &lcFiles},       {"tunewright.prefs", &lcPrefs},   {"tunewright.memory", &lcMemory},
    {"tunewright.fsm", &lcFsm},           {"tunewright.port", &lcPort},     {"tunewright.query", &lcQuery},
    {"tunewright.radio", &lcRadio},       {"tunewright.search", &lcSearch}, {"tunewright.write", &lcWrite},
    {"tunewright.loopback", &lcLoopback}, {"tunewright.ledger", &lcLedger},
};

INSTANTIATE_TEST_SUITE_P(Categories, LogCategoriesTest, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<CategoryRow> &info) {
                             // Test names may not contain dots. Dropping the 11 characters of
                             // "tunewright." turns "tunewright.files" into "files", so each row's
                             // name needs that prefix.
                             std::string name = std::string(info.param.name).substr(11);
                             return name;
                         });

} // namespace
