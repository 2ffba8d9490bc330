// SPDX-License-Identifier: GPL-3.0-or-later
// portwise scan over named ports: every named port without a radio is reported with
// its reason and fails the run; ports that are no serial device are refused at once.
#include "SimHarness.h"
#include "ToolRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSerialPort>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

SimHarness::Radio Radio(const QString &name, const QStringList &extra = {})
{
    SimHarness::Radio r;
    r.name = name;
    r.extra = extra;
    return r;
}

// The second named port of a scan next to a radio that answers on "radio1".
struct NamedPortCase
{
    const char *name;
    // "silent", "folder", "console", "busy" or "missing"
    const char *kind;
    // What standard error says about the port, after "PORT: ".
    const char *says;
};

class ScanReportTest : public ::testing::TestWithParam<NamedPortCase>
{};

TEST_P(ScanReportTest, NamedPortWithoutARadioIsReportedAndFailsTheRun)
{
    const NamedPortCase &c = GetParam();
    const QString kind = c.kind;
    SimHarness sim;
    QString why;
    ASSERT_TRUE(sim.Start({Radio("radio1"), Radio("mute", {"silent=on"})}, {}, &why)) << why.toStdString();
    ToolRunner tool;
    QTemporaryDir dir;
    QString port;
    if (kind == "silent")
        port = sim.PortPath("mute");
    else if (kind == "folder")
        port = dir.path();
    else if (kind == "console")
        port = "/dev/tty";
    else if (kind == "missing")
        port = dir.filePath("unplugged");
    else
        port = sim.PortPath("mute");
    QSerialPort other(port);
    if (kind == "busy") {
        ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();
    }

    QElapsedTimer clock;
    clock.start();
    const ToolRunner::Result r = tool.Run({"scan", "--port", sim.PortPath("radio1"), "--port", port, "--json"});
    ASSERT_TRUE(r.finished) << Describe(r).toStdString();
    EXPECT_EQ(r.exitCode, 1) << Describe(r).toStdString();
    // The radio that answered is still listed.
    const QJsonArray radios = r.Json().array();
    ASSERT_EQ(radios.size(), 1) << Describe(r).toStdString();
    EXPECT_EQ(radios.at(0).toObject()["port"].toString(), sim.PortPath("radio1"));
    const QString err = QString::fromUtf8(r.err);
    EXPECT_TRUE(err.contains(port + ": " + QString::fromUtf8(c.says))) << Describe(r).toStdString();
    EXPECT_FALSE(err.contains("ran out of time")) << Describe(r).toStdString();
    EXPECT_FALSE(err.contains("cannot be used")) << Describe(r).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ports, ScanReportTest,
                         ::testing::Values(NamedPortCase{"Silent", "silent", "no radio answered at any rate"},
                                           NamedPortCase{"Folder", "folder", "Not a serial port: a folder"},
                                           NamedPortCase{"Console", "console", "Not a serial port: a console terminal"},
                                           NamedPortCase{"Missing", "missing", "No such port"},
                                           NamedPortCase{"InUse", "busy", "Port in use by another program"}),
                         [](const ::testing::TestParamInfo<NamedPortCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(ScanReport, RelativePortPathIsTakenFromTheWorkingDirectory)
{
    SimHarness sim;
    QString why;
    ASSERT_TRUE(sim.Start({Radio("r1")}, {}, &why)) << why.toStdString();
    ToolRunner tool;
    const QFileInfo link(sim.PortPath("r1"));
    const QString relative = link.dir().dirName() + "/r1";
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(link.dir().absolutePath() + "/.."));
    const ToolRunner::Result r = tool.Run({"scan", "--port", relative, "--json"});
    QDir::setCurrent(before);
    ASSERT_TRUE(r.finished) << Describe(r).toStdString();
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    const QJsonArray radios = r.Json().array();
    ASSERT_EQ(radios.size(), 1) << Describe(r).toStdString();
    EXPECT_EQ(QFileInfo(radios.at(0).toObject()["port"].toString()).canonicalFilePath(), link.canonicalFilePath());
}

TEST(ScanReport, TableColumnsLineUpWhateverTheLengthOfThePorts)
{
    // Simulated ports live under a temporary folder: their paths are longer than the table's
    // usual port column, and one of them longer still.
    SimHarness sim;
    QString why;
    ASSERT_TRUE(sim.Start({Radio("r1"), Radio("longer_name_2")}, {}, &why)) << why.toStdString();
    ToolRunner tool;
    const ToolRunner::Result r =
        tool.Run({"scan", "--port", sim.PortPath("r1"), "--port", sim.PortPath("longer_name_2")});
    ASSERT_TRUE(r.finished) << Describe(r).toStdString();
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << Describe(r).toStdString();
    const int family = lines[0].indexOf("FAMILY");
    ASSERT_GT(family, sim.PortPath("longer_name_2").size()) << Describe(r).toStdString();
    for (const QString &row : lines.mid(1))
        EXPECT_EQ(row.indexOf("TQ6620"), family) << Describe(r).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    // The port held open by the test needs an application object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
