// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LoggerTS.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Points the settings file, the data folders and the application log at a
// temporary folder before any test runs, so tests never touch the user's files.
class TempDataEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        qputenv("TUNEWRIGHT_DATA_DIR", dir->path().toUtf8());
        qputenv("TUNEWRIGHT_SETTINGS_FILE", (dir->path() + "/settings.ini").toUtf8());
        LoggerTS::Instance().LogPath(dir->path().toStdString() + "/Logs");
    }
    void TearDown() override { dir.reset(); }

    static std::string Path() { return dir ? dir->path().toStdString() : std::string(); }

private:
    static inline std::unique_ptr<QTemporaryDir> dir;
};

inline ::testing::Environment *const tempDataEnvironment = ::testing::AddGlobalTestEnvironment(new TempDataEnvironment);

// The application log's lines written after this object was made.
class LogCapture
{
public:
    LogCapture() : m_skip(AllLines().size()) {}

    std::vector<std::string> NewLines() const
    {
        std::vector<std::string> lines = AllLines();
        if (lines.size() <= m_skip)
            return {};
        return std::vector<std::string>(lines.begin() + static_cast<long>(m_skip), lines.end());
    }

    static std::vector<std::string> AllLines()
    {
        std::vector<std::string> lines;
        std::ifstream file(LoggerTS::Instance().LogLocation());
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

private:
    size_t m_skip = 0;
};

inline bool EndsWith(const std::string &text, const std::string &tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
