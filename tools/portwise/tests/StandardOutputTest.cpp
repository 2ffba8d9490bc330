// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of what portwise writes on standard output: only a command's results
// (a scan's table, or one JSON document), with or without --verbose, whose log lines go to
// standard error; neither stream shows the radio's encryption key.
#include "SimHarness.h"
#include "ToolRunner.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>

#include <gtest/gtest.h>

namespace {

// Printable on purpose: a key shown as characters would be found as well as one in hex.
const QByteArray key("Zq#k8Wm");

enum class Results { table, jsonArray, jsonObject };

struct OutputRow
{
    const char *name;
    const char *command;
    QStringList options; // after the command and its ports
    bool bothRadios;     // else only the keyed one
    Results results;
    bool verbose;
};

void PrintTo(const OutputRow &row, std::ostream *os)
{
    *os << row.name;
}

class StandardOutputTest : public ::testing::TestWithParam<OutputRow>
{
protected:
    void SetUp() override
    {
        SimHarness::Radio keyed;
        keyed.name = "keyed";
        SimHarness::Radio peer;
        peer.name = "peer";
        peer.model = "TQ6680";
        peer.role = "peer";
        QString error;
        ASSERT_TRUE(sim.Start({keyed, peer}, {"--no-timing"}, &error)) << error.toStdString();
        QByteArray image = sim.Image("keyed");
        ASSERT_EQ(image.size(), 256);
        image.replace(0xD0, key.size(), key);
        const QString profile = tool.Path("keyed.prf");
        ASSERT_TRUE(WriteFile(profile, DumpText(image)));
        ASSERT_TRUE(sim.Control("set keyed profile=" + profile).startsWith("ok"));
        ASSERT_EQ(sim.Image("keyed").mid(0xD0, key.size()), key);
    }

    SimHarness sim;
    ToolRunner tool;
};

TEST_P(StandardOutputTest, HoldsOnlyTheResults)
{
    const OutputRow &row = GetParam();
    QStringList arguments{row.command, "--port", sim.PortPath("keyed")};
    if (row.bothRadios)
        arguments << "--port" << sim.PortPath("peer");
    arguments << row.options;
    if (row.verbose)
        arguments << "--verbose";

    const ToolRunner::Result r = tool.Run(arguments);
    ASSERT_TRUE(r.finished) << Describe(r).toStdString();
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();

    if (row.results == Results::table) {
        QList<QByteArray> lines = r.out.split('\n');
        ASSERT_TRUE(r.out.endsWith('\n')) << Describe(r).toStdString();
        lines.removeLast();
        ASSERT_EQ(lines.size(), 3) << Describe(r).toStdString();
        EXPECT_TRUE(lines[0].startsWith("PORT ")) << Describe(r).toStdString();
        EXPECT_TRUE(lines[1].startsWith(sim.PortPath("keyed").toUtf8() + ' ')) << Describe(r).toStdString();
        EXPECT_TRUE(lines[2].startsWith(sim.PortPath("peer").toUtf8() + ' ')) << Describe(r).toStdString();
    } else {
        QJsonParseError parse{};
        const QJsonDocument document = QJsonDocument::fromJson(r.out, &parse);
        ASSERT_EQ(parse.error, QJsonParseError::NoError)
            << parse.errorString().toStdString() << " at " << parse.offset << "\n"
            << Describe(r).toStdString();
        if (row.results == Results::jsonArray) {
            const QJsonArray radios = document.array();
            ASSERT_EQ(radios.size(), 2) << Describe(r).toStdString();
            EXPECT_EQ(radios.at(0).toObject()["port"].toString(), sim.PortPath("keyed"));
            EXPECT_EQ(radios.at(1).toObject()["port"].toString(), sim.PortPath("peer"));
        } else {
            EXPECT_TRUE(document.isObject()) << Describe(r).toStdString();
        }
    }

    // The log echo: "[Category] text" lines, on standard error and only with --verbose.
    EXPECT_EQ(r.err.contains("[Trace] "), row.verbose) << Describe(r).toStdString();
    EXPECT_FALSE(r.out.contains("[Trace] ") || r.out.contains("[General] ")) << Describe(r).toStdString();
    // --verbose turns the trace rule of every category on: the port thread's, the query's and
    // the search's trace lines all reach standard error.
    for (const char *category : {"tunewright.port", "tunewright.query", "tunewright.search"}) {
        EXPECT_EQ(r.err.contains(QByteArray(category) + " [Trace] "), row.verbose) << category << "\n"
                                                                                   << Describe(r).toStdString();
    }

    for (const QByteArray &shown :
         {key, key.toHex(), key.toHex().toUpper(), key.toHex(' '), key.toHex(' ').toUpper()}) {
        EXPECT_FALSE(r.out.contains(shown)) << shown.toStdString() << "\n" << Describe(r).toStdString();
        EXPECT_FALSE(r.err.contains(shown)) << shown.toStdString() << "\n" << Describe(r).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StandardOutputTest,
    ::testing::Values(OutputRow{"ScanTable", "scan", {}, true, Results::table, false},
                      OutputRow{"ScanTableVerbose", "scan", {}, true, Results::table, true},
                      OutputRow{"ScanJson", "scan", {"--json"}, true, Results::jsonArray, false},
                      OutputRow{"ScanJsonVerbose", "scan", {"--json"}, true, Results::jsonArray, true},
                      OutputRow{"ShowJsonVerbose", "show", {"--json"}, false, Results::jsonObject, true},
                      OutputRow{
                          "SetJsonVerbose", "set", {"--channel", "33", "--json"}, false, Results::jsonObject, true}),
    [](const ::testing::TestParamInfo<OutputRow> &info) { return std::string(info.param.name); });

} // namespace
