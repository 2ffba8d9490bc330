// SPDX-License-Identifier: GPL-3.0-or-later
// portwise report over a network provisioned on simulated radios: the acceptance report
// as HTML on standard output, as files (HTML and an A4 PDF read back with pdfinfo), as
// JSON by the network's name, with a slot nobody provisioned marked; refused command
// lines and plans, and a PDF that cannot be written.
#include "SimHarness.h"
#include "ToolRunner.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Provisions two simulated radios from a three-slot plan before each test, then runs the report
// command on the result and checks its exit status and what it prints. The fixture's one
// ToolRunner carries what provisioning recorded over to the report runs, so a report can be asked
// for by plan file or by network name alone. The first test takes the same network through HTML,
// PDF and JSON; the second goes through command lines that must fail. Provisioning has to succeed
// first, because the expected count of two verified radios comes from it.
SimHarness::Radio Radio(const QString &name, const QString &mac)
{
    SimHarness::Radio r;
    r.name = name;
    r.model = "TQ6620";
    r.mac = mac;
    r.baud = 115200;
    r.role = "client";
    return r;
}

// One server and a count of 2 clients make three slots. The {n} in the client label becomes 1 and
// 2, so the report shows PSN-well-1 and PSN-well-2.
const QByteArray plan = "network: pumpstation-north\n"
                        "type: point-to-multipoint\n"
                        "system_id: 77\n"
                        "channel: 20\n"
                        "equipment_baud: 115200\n"
                        "parity: off\n"
                        "radios:\n"
                        "  - role: server\n"
                        "    label: PSN-base\n"
                        "  - role: client\n"
                        "    count: 2\n"
                        "    label: PSN-well-{n}\n";

// GoogleTest builds a new fixture for each test, so no test sees a network provisioned by another.
// Members are destroyed in reverse order, which keeps the simulator alive until the tool runner is
// gone.
class ReportToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(sim.Start({Radio("base", "0a1b2c3d4e21"), Radio("well", "0a1b2c3d4e22")}, {"--no-timing"}, &error))
            << "mirelsim did not start: " << error.toStdString();
        planFile = tool.Path("plan.yaml");
        ASSERT_TRUE(WriteFile(planFile, plan));
        // Two of the plan's three radios are here: one slot stays open.
        const auto provision =
            tool.Run({"provision", planFile, "--once", "--port", sim.PortPath("base"), "--port", sim.PortPath("well")});
        // A fatal failure in SetUp keeps the test body from running, so the report checks never
        // work on a half-provisioned network.
        ASSERT_EQ(provision.exitCode, 0) << Describe(provision).toStdString();
    }
    SimHarness sim;
    ToolRunner tool;
    QString planFile;
};

TEST_F(ReportToolTest, TheReportListsEverySlotOfThePlanWithItsRadio)
{
    const auto html = tool.Run({"report", planFile});
    ASSERT_EQ(html.exitCode, 0) << Describe(html).toStdString();
    const QString text = QString::fromUtf8(html.out);
    EXPECT_TRUE(text.startsWith("<!DOCTYPE html>")) << Describe(html).toStdString();
    // The MAC given to the simulator as 0a1b2c3d4e21 has to appear as 0A:1B:2C:3D:4E:21.
    // PSN-well-2 is the slot left without a radio and must still be listed.
    for (const char *fact : {"pumpstation-north", "Point-to-multipoint", "PSN-base", "PSN-well-1", "PSN-well-2",
                             "0A:1B:2C:3D:4E:21", "0A:1B:2C:3D:4E:22", "2 of 3 verified", "Not provisioned"})
        EXPECT_TRUE(text.contains(fact)) << fact;
    // The summary line goes to standard error, which leaves standard output to the HTML document
    // alone.
    EXPECT_TRUE(QString::fromUtf8(html.err).contains("pumpstation-north: 2 of 3 verified")) << html.err.constData();

    const QString htmlFile = tool.Path("report.html");
    const QString pdfFile = tool.Path("report.pdf");
    const auto files = tool.Run({"report", planFile, "--html", htmlFile, "--pdf", pdfFile});
    ASSERT_EQ(files.exitCode, 0) << Describe(files).toStdString();
    EXPECT_TRUE(files.out.isEmpty()) << "the report went to standard output too";
    EXPECT_TRUE(QString::fromUtf8(ReadFile(htmlFile)).contains("0A:1B:2C:3D:4E:22"));
    QProcess info;
    info.start("pdfinfo", {pdfFile});
    // waitForFinished also returns false when the program could not be started, so a machine
    // without pdfinfo stops here and not at the page check below.
    ASSERT_TRUE(info.waitForFinished(30000)) << "pdfinfo (poppler-utils) did not run";
    const QString pdf = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains("Pages:") && pdf.contains("A4")) << pdf.toStdString();

    const auto json = tool.Run({"report", "--network", "pumpstation-north", "--json"});
    ASSERT_EQ(json.exitCode, 0) << Describe(json).toStdString();
    const QJsonObject o = json.Json().object();
    EXPECT_EQ(o["verified"].toInt(), 2);
    // Without the plan only the entries the ledger knows are listed.
    EXPECT_EQ(o["total"].toInt(), 2);
    const QJsonArray entries = o["slots"].toArray();
    ASSERT_EQ(entries.size(), 2);
    QStringList labels;
    for (const QJsonValue &slot : entries) {
        labels << slot.toObject()["label"].toString();
        EXPECT_EQ(slot.toObject()["state"].toString(), "Verified");
    }
    // Sorting makes the comparison independent of the order in which the entries are listed.
    labels.sort();
    // Which radio became the server is the station's choice; the first open slots are taken.
    EXPECT_EQ(labels, QStringList({"PSN-base", "PSN-well-1"}));
}

TEST_F(ReportToolTest, RefusedCommandLinesPlansAndFiles)
{
    const QString badPlan = tool.Path("bad.yaml");
    // The value that is refused stands on the second line, which is why the matching case below
    // looks for ":2:" after the file name.
    ASSERT_TRUE(WriteFile(badPlan, "network: x\ntype: star\n"));
    struct Case
    {
        QStringList arguments;
        int exit;
        QString says;
    };
    // Exit status 2 goes with command lines and plans that are refused. Exit status 1 goes with
    // the last case, where the arguments are in order but the PDF's folder does not exist.
    const Case cases[] = {
        {{"report"}, 2, "name exactly one plan file"},
        {{"report", planFile, "--network", "pumpstation-north"}, 2, "name exactly one plan file"},
        {{"report", planFile, "--pdf", ""}, 2, "--pdf needs a file name"},
        {{"report", planFile, "--port", "/dev/null"}, 2, "Unknown option 'port'"},
        {{"report", badPlan}, 2, badPlan + ":2:"},
        {{"report", planFile, "--pdf", tool.Path("no-such-folder/r.pdf")}, 1, tool.Path("no-such-folder/r.pdf")},
    };
    for (const Case &c : cases) {
        const auto r = tool.Run(c.arguments);
        // EXPECT is used here so that one failing case does not hide the results of the cases
        // after it.
        EXPECT_EQ(r.exitCode, c.exit) << c.arguments.join(' ').toStdString() << "\n" << Describe(r).toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.says)) << c.arguments.join(' ').toStdString() << "\n"
                                                               << Describe(r).toStdString();
    }
}

} // namespace
