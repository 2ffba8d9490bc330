// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of what portwise tells on standard error and of the files it only reads:
// radio texts escaped on progress lines, refused preferences named before the run, a scan
// that finds nothing told as the JSON error object, and a line-settings file that is no
// file (a FIFO) or far too large.
#include "SimHarness.h"
#include "ToolRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const char *macA = "0a1b2c3d4e01";

SimHarness::Radio Radio(const QString &name, QStringList extra = {})
{
    SimHarness::Radio r;
    r.name = name;
    r.mac = macA;
    r.extra = extra;
    return r;
}

// A radio whose identity holds a carriage return, a line feed, an escape sequence, a bell
// and a NUL: the progress line on standard error shows them escaped, all of it, on one line.
TEST(StandardErrorTest, ProgressLinesShowTheRadiosIdentityEscaped)
{
    SimHarness plain;
    QString error;
    ASSERT_TRUE(plain.Start({Radio("plain")}, {"--no-timing"}, &error)) << error.toStdString();
    QByteArray image = plain.Image("plain");
    ASSERT_EQ(image.size(), 256);
    image.replace(0x96, 7, QByteArray("\r\n\x1b[\x07\0Z", 7));
    ToolRunner tool;
    const QString profile = tool.Path("hostile.prf");
    ASSERT_TRUE(WriteFile(profile, DumpText(image)));
    SimHarness hostile;
    ASSERT_TRUE(hostile.Start({Radio("hostile", {"profile=" + profile})}, {}, &error)) << error.toStdString();

    const ToolRunner::Result r = tool.Run({"scan", "--port", hostile.PortPath("hostile")});
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    for (const char c : {'\r', '\x1b', '\x07', '\0'})
        EXPECT_FALSE(r.err.contains(c)) << int(c) << "\n" << Describe(r).toStdString();
    const QByteArray found = hostile.PortPath("hostile").toUtf8() + ": found TQ6620-\\x0d\\x0a\\x1b[-\\x07\\x00Z-";
    EXPECT_TRUE(r.err.contains(found)) << Describe(r).toStdString();
}

// A scan that finds no radio prints the documented error object, never an empty list.
struct NothingRow
{
    const char *name;
    bool silentRadio; // otherwise a port that does not exist
};

void PrintTo(const NothingRow &row, std::ostream *os)
{
    *os << row.name;
}

class ScanNothingTest : public ::testing::TestWithParam<NothingRow>
{};

TEST_P(ScanNothingTest, JsonIsTheErrorObject)
{
    SimHarness sim;
    QString error;
    ASSERT_TRUE(sim.Start({Radio("quiet", {"silent=on"})}, {}, &error)) << error.toStdString();
    ToolRunner tool;
    const QString port = GetParam().silentRadio ? sim.PortPath("quiet") : tool.Path("no-such-port");
    const ToolRunner::Result r = tool.Run({"scan", "--port", port, "--json"});
    ASSERT_TRUE(r.finished) << Describe(r).toStdString();
    EXPECT_EQ(r.exitCode, 1) << Describe(r).toStdString();
    const QJsonDocument doc = r.Json();
    ASSERT_TRUE(doc.isObject()) << Describe(r).toStdString();
    const QJsonObject o = doc.object();
    EXPECT_EQ(o.keys(), QStringList({"error", "exit"}));
    EXPECT_EQ(o["exit"].toInt(), 1);
    EXPECT_EQ(o["error"].toString(), "no radio found");
}

INSTANTIATE_TEST_SUITE_P(Ports, ScanNothingTest,
                         ::testing::Values(NothingRow{"SilentRadio", true}, NothingRow{"MissingPort", false}),
                         [](const ::testing::TestParamInfo<NothingRow> &info) { return std::string(info.param.name); });

// A stored communication timeout that would break every search is refused: the run says
// so on standard error and searches with the default.
struct PreferenceRow
{
    const char *name;
    const char *value;
    const char *why;
};

void PrintTo(const PreferenceRow &row, std::ostream *os)
{
    *os << row.name;
}

class RefusedPreferenceTest : public ::testing::TestWithParam<PreferenceRow>
{};

TEST_P(RefusedPreferenceTest, IsNamedOnStandardErrorAndTheDefaultUsed)
{
    SimHarness sim;
    QString error;
    ASSERT_TRUE(sim.Start({Radio("radio1")}, {}, &error)) << error.toStdString();
    ToolRunner tool;
    const QString settings = tool.Path("settings.ini");
    ASSERT_TRUE(WriteFile(settings, QByteArray("[General]\nCommTimeout=") + GetParam().value + "\n"));

    const ToolRunner::Result r = tool.Run({"scan", "--port", sim.PortPath("radio1"), "--json"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    EXPECT_EQ(r.Json().array().size(), 1) << Describe(r).toStdString();
    const QByteArray told = QStringLiteral("portwise: preference CommTimeout=%1 in %2 %3; the default 400 is used\n")
                                .arg(GetParam().value, settings, GetParam().why)
                                .toUtf8();
    EXPECT_TRUE(r.err.startsWith(told)) << Describe(r).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedPreferenceTest,
    ::testing::Values(PreferenceRow{"Zero", "0", "is out of range (100 to 60000 milliseconds)"},
                      PreferenceRow{"TooLong", "600000", "is out of range (100 to 60000 milliseconds)"},
                      PreferenceRow{"Word", "slow", "is not a whole number of milliseconds"}),
    [](const ::testing::TestParamInfo<PreferenceRow> &info) { return std::string(info.param.name); });

// "LineSettings.txt" of the data folder that is a FIFO nobody writes to, or a gigabyte:
// the scan runs as without it, and the file is left as it was.
class OddLineSettingsTest : public ::testing::TestWithParam<bool>
{};

TEST_P(OddLineSettingsTest, ScanRunsWithoutItAndLeavesItAlone)
{
    const bool fifo = GetParam();
    SimHarness sim;
    QString error;
    ASSERT_TRUE(sim.Start({Radio("radio1")}, {}, &error)) << error.toStdString();
    ToolRunner tool;
    const QString path = tool.Path("data/LineSettings.txt");
    if (fifo) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(1) << 30));
    }

    const ToolRunner::Result r = tool.Run({"scan", "--port", sim.PortPath("radio1"), "--json"}, 120000);
    ASSERT_TRUE(r.finished) << Describe(r).toStdString();
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    EXPECT_EQ(r.Json().array().size(), 1) << Describe(r).toStdString();
    struct stat st
    {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    if (fifo) {
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    } else {
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_size, off_t(1) << 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OddLineSettingsTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &info) {
    return std::string(info.param ? "Fifo" : "HugeFile");
});

} // namespace
