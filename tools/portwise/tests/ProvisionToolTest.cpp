// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of network plans: portwise plan check and the provisioning station
// (portwise provision) over radios simulated by mirelsim, whose images and write logs show
// what each radio was given.
#include "SimHarness.h"
#include "ToolRunner.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

#include <map>
#include <ostream>

// googletest finds a printer by argument-dependent lookup, so this must stand in the global
// namespace, where QString is declared. Inside the anonymous namespace below it would not be
// found, and a failed comparison would not show the string as quoted text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The defaults describe a client radio already at the 9600 baud that Plan() asks for, so a test
// spells out just what differs.
SimHarness::Radio Radio(const QString &name, const QString &mac, const QString &model = "TQ6620", int baud = 9600)
{
    SimHarness::Radio r;
    r.name = name;
    r.model = model;
    r.mac = mac;
    r.baud = baud;
    // The role follows from the model: "TQ6680" contains "6680" and gives a peer, while "TQ6620"
    // and "HJ5530" give clients. No radio is set up as a server here, so a server found after a
    // run was made one by that run.
    r.role = model.contains("6680") ? "peer" : "client";
    return r;
}

QByteArray Plan(const QString &type, const QByteArray &radios, const QByteArray &channel = "20")
{
    return "network: pumpstation-north\n"
           "type: " +
           type.toUtf8() +
           "\n"
           "system_id: random\n"
           "channel: " +
           channel +
           "\n"
           "equipment_baud: 9600\n"
           "parity: off\n"
           "settings: { power: half }\n"
           "radios:\n" +
           radios;
}

// Four slots for four radios. The {n} keeps the three client labels apart, which SlotsOf() needs
// because it files slots by label.
const QByteArray serverAndClients = "  - role: server\n"
                                    "    label: PSN-base\n"
                                    "  - role: client\n"
                                    "    count: 3\n"
                                    "    label: PSN-well-{n}\n";

// googletest builds a new fixture for each test and each parameter value, so every one has its own
// `sim` and `tool`. A test starts its radios first, since the port paths and images it uses come
// from the running simulator.
class ProvisionToolTest : public ::testing::Test
{
protected:
    // An EXPECT in a helper does not end the calling test. The result is therefore returned as
    // well, and callers wrap the call in ASSERT_TRUE so that they do not go on without radios.
    bool StartSim(const QList<SimHarness::Radio> &radios)
    {
        QString error;
        const bool ok = sim.Start(radios, {}, &error);
        EXPECT_TRUE(ok) << "mirelsim did not start: " << error.toStdString();
        return ok;
    }
    QString Port(const QString &name) const { return sim.PortPath(name); }
    // With the default name a second call in the same test yields the same path. The test that
    // edits a plan relies on this: to the tool it is the same file with other contents.
    QString WritePlan(const QByteArray &text, const QString &name = "plan.yaml")
    {
        const QString path = tool.Path(name);
        EXPECT_TRUE(WriteFile(path, text));
        return path;
    }
    // Keeps the order of `names`, which several tests choose on purpose to decide which radio is
    // listed first.
    QStringList PortArgs(const QStringList &names) const
    {
        QStringList args;
        for (const QString &name : names)
            args << "--port" << Port(name);
        return args;
    }
    // The radio's parameters as portwise reads them from its memory image.
    QJsonObject Parameters(const QString &name)
    {
        // The image is fetched anew on each call, so the result shows the radio at that moment and
        // can be compared before and after a run.
        const QString file = tool.Path(name + ".prf");
        EXPECT_TRUE(WriteFile(file, DumpText(sim.Image(name))));
        const ToolRunner::Result r = tool.Run({"dump", file, "--json"});
        // After a failed dump the test goes on with whatever was parsed. A missing key then reads
        // as 0, false or an empty string, so look at this failure before the ones that follow it.
        EXPECT_EQ(r.exitCode, 0) << Describe(r).toStdString();
        return r.Json().object();
    }
    // Slot label -> slot object of a provision run's JSON document.
    static std::map<QString, QJsonObject> SlotsOf(const ToolRunner::Result &r)
    {
        // Two slots with one label would collapse into the later one, so the plans read through
        // this function give each slot its own label.
        std::map<QString, QJsonObject> slotsByLabel;
        for (const QJsonValue &v : r.Json().object()["slots"].toArray())
            slotsByLabel[v.toObject()["label"].toString()] = v.toObject();
        return slotsByLabel;
    }

    SimHarness sim;
    ToolRunner tool;
};

struct CheckCase
{
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char *name;
    QByteArray plan;
    int exit;
    const char *stream; // "out" or "err"
    // A part of the expected output, not the whole of it. "%1" stands for the path of the plan
    // file, which is known only when the test runs.
    const char *text;
};

class PlanCheckExitTest : public ProvisionToolTest, public ::testing::WithParamInterface<CheckCase>
{};

TEST_P(PlanCheckExitTest, ExitStatusAndMessages)
{
    const CheckCase &c = GetParam();
    const QString plan = WritePlan(c.plan);
    const ToolRunner::Result r = tool.Run({"plan", "check", plan});
    EXPECT_EQ(r.exitCode, c.exit) << Describe(r).toStdString();
    const QByteArray &stream = QByteArray(c.stream) == "out" ? r.out : r.err;
    // QString::arg() warns when there is no marker to replace, hence the check. "%1:10: a
    // point..." becomes the plan's path followed by ":10: a point...". The colon also matters: Qt
    // reads up to two digits after the percent sign, so a digit right after "%1" would make
    // another marker.
    const QString text = QString(c.text).contains("%1") ? QString(c.text).arg(plan) : QString(c.text);
    EXPECT_TRUE(stream.contains(text.toUtf8())) << Describe(r).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Plans, PlanCheckExitTest,
    ::testing::Values(
        CheckCase{"Fine", Plan("point-to-multipoint", serverAndClients), 0, "out",
                  "pumpstation-north: point-to-multipoint, 1 server, 3 clients, system ID random, channel 20"},
        CheckCase{"TwoServers", Plan("point-to-multipoint", "  - role: server\n  - role: server\n  - role: client\n"),
                  2, "err", "%1:10: a point-to-multipoint network has one server; this plan has 2"},
        CheckCase{"PeersWithTheWrongModel",
                  Plan("peer-to-multipeer", "  - role: peer\n    count: 3\n    model: HJ5530\n"), 2, "err",
                  "%1:11: a HJ5530 cannot be a peer"},
        CheckCase{"NotYaml", "network: [a\n", 2, "err", "%1:"}, CheckCase{"Empty", "", 2, "err", "%1:1: empty"}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

TEST_F(ProvisionToolTest, PlanCheckWithPortsNamesARadioThatFitsNoSlot)
{
    ASSERT_TRUE(StartSim({Radio("radio1", "0050c2aa0001"), Radio("radio2", "0050c2aa0002", "TQ6680")}));
    const QString plan = WritePlan(Plan("point-to-multipoint", serverAndClients));
    const ToolRunner::Result r = tool.Run(QStringList{"plan", "check", plan} + PortArgs({"radio1", "radio2"}));
    // Status 1 means the plan is sound but a radio does not fit it; a plan that is itself refused
    // gives 2, as in the cases above.
    EXPECT_EQ(r.exitCode, 1) << Describe(r).toStdString();
    EXPECT_TRUE(r.err.contains(Port("radio2").toUtf8() + ": no open slot")) << Describe(r).toStdString();
    EXPECT_TRUE(r.err.contains("TQ6680 is a peer radio")) << Describe(r).toStdString();
    // The refusal must name the right port: radio1 fits a slot and may not be reported along with
    // radio2.
    EXPECT_FALSE(r.err.contains(Port("radio1").toUtf8() + ": no open slot")) << Describe(r).toStdString();
    // Nothing is written by a check.
    EXPECT_EQ(sim.Writes("radio1"), QStringList());
}

TEST_F(ProvisionToolTest, OneServerAndThreeClientsOnceThenAgainWithoutWriting)
{
    // One radio answers at another rate: it is reset and found again at the plan's.
    ASSERT_TRUE(StartSim({Radio("r1", "0050c2aa0001"), Radio("r2", "0050c2aa0002", "TQ6620", 38400),
                          Radio("r3", "0050c2aa0003", "HJ5530"), Radio("r4", "0050c2aa0004")}));
    const QString plan = WritePlan(Plan("point-to-multipoint", serverAndClients));
    const QStringList names = {"r1", "r2", "r3", "r4"};
    const ToolRunner::Result r = tool.Run(QStringList{"provision", plan, "--once", "--json"} + PortArgs(names));
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    const QJsonObject doc = r.Json().object();
    EXPECT_EQ(doc["done"].toInt(), 4) << Describe(r).toStdString();
    // The plan asks for a random system ID, so the expected value can only come from the run's own
    // report. The radios are then compared with it, and so is the second run.
    const int systemId = doc["system_id"].toInt();

    int servers = 0;
    // Write counts after the first run, kept as the baseline that the second run must leave
    // unchanged.
    std::map<QString, int> writes;
    for (const QString &name : names) {
        const QJsonObject p = Parameters(name);
        EXPECT_EQ(p["system_id"].toInt(), systemId) << name.toStdString();
        EXPECT_EQ(p["channel"].toInt(), 20) << name.toStdString();
        EXPECT_EQ(p["baud_rate"].toString(), "9600") << name.toStdString();
        EXPECT_EQ(p["parity"].toBool(), false) << name.toStdString();
        EXPECT_EQ(p["power"].toString().toLower(), "half") << name.toStdString();
        const bool server = p["role"].toString().toLower() == "server";
        servers += server ? 1 : 0;
        // The server broadcasts to its clients; each client answers whoever called.
        EXPECT_EQ(p["broadcast"].toBool(), server) << name.toStdString();
        EXPECT_EQ(p["auto_destination"].toBool(), !server) << name.toStdString();
        writes[name] = sim.Writes(name).size();
        EXPECT_GT(writes[name], 0) << name.toStdString();
    }
    EXPECT_EQ(servers, 1);
    // The server's slot names the radio that became the server.
    const std::map<QString, QJsonObject> first = SlotsOf(r);
    // The plan pins no radio to the server slot, so which one became the server is looked up by
    // the port reported for "PSN-base".
    for (const QString &name : names) {
        if (first.at("PSN-base")["port"].toString() == Port(name)) {
            EXPECT_EQ(Parameters(name)["role"].toString().toLower(), "server");
        }
    }

    // Started again: every radio is found provisioned, read back and left as it is.
    const ToolRunner::Result again = tool.Run(QStringList{"provision", plan, "--once", "--json"} + PortArgs(names));
    ASSERT_EQ(again.exitCode, 0) << Describe(again).toStdString();
    // A second draw would give the network a new ID. Getting the same one shows that the first
    // run's choice was kept and used again.
    EXPECT_EQ(again.Json().object()["system_id"].toInt(), systemId);
    for (const auto &slot : SlotsOf(again)) {
        EXPECT_EQ(slot.second["state"].toString(), "verified") << slot.first.toStdString();
        EXPECT_TRUE(slot.second["reverified"].toBool()) << slot.first.toStdString();
        // The same label must hold the same radio as before. at() throws if the second run reports
        // a label the first did not, and googletest turns that into a failure.
        EXPECT_EQ(slot.second["mac"].toString(), first.at(slot.first)["mac"].toString());
    }
    for (const QString &name : names)
        EXPECT_EQ(sim.Writes(name).size(), writes[name]) << name.toStdString() << " was written again";
}

TEST_F(ProvisionToolTest, APortWithoutARadioFirstDoesNotEndTheRun)
{
    ASSERT_TRUE(StartSim({Radio("r1", "0050c2aa0051")}));
    const QString plan = WritePlan(Plan("point-to-multipoint", "  - role: server\n  - role: client\n"));
    // The missing port is listed before the working one, so a run that gave up at the first port
    // it could not open would leave r1 unwritten.
    const ToolRunner::Result r =
        tool.Run(QStringList{"provision", plan, "--once", "--port", tool.Path("no-such-port")} + PortArgs({"r1"}));
    EXPECT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    // One of the two slots stays open and the status is still 0: with --once, an unfinished plan
    // is not an error in itself.
    EXPECT_TRUE(r.out.contains("1 of 2 done")) << Describe(r).toStdString();
    EXPECT_FALSE(sim.Writes("r1").isEmpty());
}

class PinnedOrderTest : public ProvisionToolTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(PinnedOrderTest, APinnedRadioTakesItsSlotWhateverThePortOrder)
{
    ASSERT_TRUE(StartSim({Radio("a", "0050c2aa000a"), Radio("b", "0050c2aa000b"), Radio("c", "0050c2aa000c")}));
    // The plan writes the address with colons and capitals, while the simulator was given
    // "0050c2aa000c". Both mean radio c, so the match must not depend on notation.
    const QString plan = WritePlan(Plan("point-to-multipoint", "  - role: server\n"
                                                               "    label: base\n"
                                                               "    mac: 00:50:C2:AA:00:0C\n"
                                                               "  - role: client\n"
                                                               "    count: 2\n"
                                                               "    label: well-{n}\n"));
    // In the order a, b, c two radios that could serve as server are listed before the pinned one,
    // and the base slot has to be held back for c. The other order lists c first.
    const QStringList order = GetParam() ? QStringList{"c", "a", "b"} : QStringList{"a", "b", "c"};
    const ToolRunner::Result r = tool.Run(QStringList{"provision", plan, "--once", "--json"} + PortArgs(order));
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    EXPECT_EQ(SlotsOf(r).at("base")["mac"].toString(), "00:50:C2:AA:00:0C");
    EXPECT_EQ(Parameters("c")["role"].toString().toLower(), "server");
    EXPECT_EQ(Parameters("a")["role"].toString().toLower(), "client");
    EXPECT_EQ(Parameters("b")["role"].toString().toLower(), "client");
}

// Bool() supplies false and true, so the test runs once for each port order.
INSTANTIATE_TEST_SUITE_P(Orders, PinnedOrderTest, ::testing::Bool());

TEST_F(ProvisionToolTest, ARadioThatFitsNoOpenSlotIsRefusedAndLeftUntouched)
{
    // A peer radio cannot be a client (nor the server), whenever it is found.
    ASSERT_TRUE(
        StartSim({Radio("s", "0050c2aa0011"), Radio("c", "0050c2aa0012"), Radio("p", "0050c2aa0013", "TQ6680")}));
    const QString plan =
        WritePlan(Plan("point-to-multipoint", "  - role: server\n  - role: client\n    count: 2\n    label: c{n}\n"));
    // The peer radio is listed between the two that fit, so the count of 2 also shows that a
    // refusal does not keep a later port from being served.
    const ToolRunner::Result r = tool.Run(QStringList{"provision", plan, "--once"} + PortArgs({"s", "p", "c"}));
    EXPECT_EQ(r.exitCode, 1) << Describe(r).toStdString();
    EXPECT_TRUE(r.err.contains(Port("p").toUtf8() + ": left untouched")) << Describe(r).toStdString();
    EXPECT_TRUE(r.err.contains("TQ6680 is a peer radio and cannot be a client")) << Describe(r).toStdString();
    EXPECT_EQ(sim.Writes("p"), QStringList());
    EXPECT_TRUE(r.out.contains("2 of 3 done")) << Describe(r).toStdString();

    // Two more radios for the last slot: one takes it, the other finds the plan full and is
    // not written.
    SimHarness more;
    QString error;
    ASSERT_TRUE(more.Start({Radio("x", "0050c2aa0014"), Radio("y", "0050c2aa0015")}, {"--no-timing"}, &error))
        << error.toStdString();
    // PortArgs() looks names up in `sim`, so the ports of `more` are given by hand.
    const ToolRunner::Result full =
        tool.Run({"provision", plan, "--once", "--port", more.PortPath("x"), "--port", more.PortPath("y")});
    EXPECT_EQ(full.exitCode, 1) << Describe(full).toStdString();
    EXPECT_TRUE(full.err.contains("the plan is full")) << Describe(full).toStdString();
    EXPECT_TRUE(full.out.contains("3 of 3 done")) << Describe(full).toStdString();
    // Comparing the two booleans for inequality means that exactly one radio was written. Which of
    // them wins the slot is left open.
    EXPECT_NE(more.Writes("x").isEmpty(), more.Writes("y").isEmpty());
}

TEST_F(ProvisionToolTest, APlanWhoseNetworkChangedIsRefused)
{
    ASSERT_TRUE(StartSim({Radio("s", "0050c2aa0021"), Radio("c", "0050c2aa0022")}));
    // Pinning the server to the address of s fixes who gets which role, even though the first run
    // lists c first.
    const QByteArray link = "  - role: server\n    mac: 00:50:C2:AA:00:21\n  - role: client\n";
    const QString plan = WritePlan(Plan("point-to-point", link));
    const ToolRunner::Result r = tool.Run(QStringList{"provision", plan, "--once"} + PortArgs({"c", "s"}));
    ASSERT_EQ(r.exitCode, 0) << Describe(r).toStdString();
    // A point-to-point server addresses its client.
    EXPECT_EQ(Parameters("s")["destination"].toString().remove(':').toLower(), "0050c2aa0022");

    // Same path, same network name, but channel 21 instead of 20. `plan` still holds the path, so
    // the return value is not needed.
    WritePlan(Plan("point-to-point", link, "21"));
    // Taken before the second run and compared as a whole list, so a single further write to s
    // would show.
    const QStringList writes = sim.Writes("s");
    const ToolRunner::Result edited = tool.Run(QStringList{"provision", plan, "--once"} + PortArgs({"s", "c"}));
    EXPECT_EQ(edited.exitCode, 2) << Describe(edited).toStdString();
    EXPECT_TRUE(edited.err.contains("other network settings")) << Describe(edited).toStdString();
    EXPECT_TRUE(edited.err.contains("another name")) << Describe(edited).toStdString();
    EXPECT_EQ(sim.Writes("s"), writes);
    // Still the first run's channel: the refusal came before c was moved to 21.
    EXPECT_EQ(Parameters("c")["channel"].toInt(), 20);
}

TEST_F(ProvisionToolTest, TwoStationsOnOneLedgerNeverTakeTheSameSlot)
{
    const QStringList names = {"r1", "r2", "r3", "r4", "r5", "r6"};
    QList<SimHarness::Radio> radios;
    for (int i = 0; i < names.size(); ++i)
        radios << Radio(names[i], QStringLiteral("0050c2aa003%1").arg(i));
    ASSERT_TRUE(StartSim(radios));
    // One server and seven clients make eight slots for six radios. Two stay open at the end, so
    // neither station can fail because the plan is full.
    const QString plan = WritePlan(Plan("point-to-multipoint", "  - role: server\n"
                                                               "  - role: client\n"
                                                               "    count: 7\n"
                                                               "    label: c-{n}\n"));
    // Started as separate processes so that both stations are at work at the same time on one plan
    // file, with the same environment from `tool`.
    QProcess a, b;
    for (QProcess *p : {&a, &b})
        p->setProcessEnvironment(tool.Environment());
    // mid(0, 3) gives r1 to r3 and mid(3) gives r4 to r6, so the stations share the plan but no
    // port.
    a.start(ToolRunner::Program(), QStringList{"provision", plan, "--once", "--json"} + PortArgs(names.mid(0, 3)));
    b.start(ToolRunner::Program(), QStringList{"provision", plan, "--once", "--json"} + PortArgs(names.mid(3)));
    ASSERT_TRUE(a.waitForFinished(180000));
    ASSERT_TRUE(b.waitForFinished(180000));
    // Reading empties the process's buffer, so the output is kept here for both the failure
    // messages and the JSON parsing below.
    const QByteArray outA = a.readAllStandardOutput(), outB = b.readAllStandardOutput();
    EXPECT_EQ(a.exitCode(), 0) << outA.toStdString() << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << outB.toStdString() << b.readAllStandardError().toStdString();

    // Each station's own radios, by slot: no slot twice, every radio once.
    std::map<QString, QString> taken; // label -> mac
    int own = 0;
    for (const auto &run : {std::make_pair(outA, names.mid(0, 3)), std::make_pair(outB, names.mid(3))}) {
        QSet<QString> ports;
        for (const QString &name : run.second)
            ports << Port(name);
        for (const QJsonValue &v : QJsonDocument::fromJson(run.first).object()["slots"].toArray()) {
            const QJsonObject slot = v.toObject();
            // Counts a slot only if it is verified and on one of this station's own ports. A slot
            // reported with the other station's port is skipped, so it is not mistaken for a
            // double booking.
            if (slot["state"].toString() != "verified" || !ports.contains(slot["port"].toString()))
                continue;
            ++own;
            EXPECT_EQ(taken.count(slot["label"].toString()), 0u) << slot["label"].toString().toStdString();
            taken[slot["label"].toString()] = slot["mac"].toString();
        }
    }
    EXPECT_EQ(own, 6);
    // `own` counts each radio's slot and `taken` the distinct labels. Six in both means that no
    // two radios share a slot.
    EXPECT_EQ(taken.size(), 6u);
    int servers = 0;
    for (const QString &name : names)
        servers += Parameters(name)["role"].toString().toLower() == "server" ? 1 : 0;
    // Each station had radios able to fill the single server slot, so a second server would mean
    // both had claimed it.
    EXPECT_EQ(servers, 1);
}

// Reads the running tool's standard output until it holds `text`, the tool ends, or `boundMs` pass.
QByteArray ReadOutputUntil(QProcess &process, QByteArray &out, const QByteArray &text, int boundMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!out.contains(text) && clock.elapsed() < boundMs && process.state() == QProcess::Running) {
        // Without an event loop, this wait is what lets QProcess take in new output. A timeout
        // just leads to another round, so the end of the process or of `boundMs` is noticed within
        // about 50 ms.
        process.waitForReadyRead(50);
        out += process.readAllStandardOutput();
    }
    return out;
}

TEST_F(ProvisionToolTest, AWatchingStationWritesARadioPluggedInLaterAndStopsOnCtrlC)
{
    SimHarness::Radio late = Radio("late", "0050c2aa0042");
    // The radio belongs to the simulator from the start but stays unplugged until the "plug late"
    // command below.
    late.extra << "plugged=no";
    ASSERT_TRUE(StartSim({Radio("first", "0050c2aa0041"), late}));
    const QString plan = WritePlan(Plan("point-to-multipoint", "  - role: server\n  - role: client\n"));
    QProcess station;
    station.setProcessEnvironment(tool.Environment());
    // Without --once the station keeps running after the first radio, and it is given the port of
    // `late` before that radio is plugged in.
    station.start(ToolRunner::Program(), QStringList{"provision", plan} + PortArgs({"first", "late"}));
    ASSERT_TRUE(station.waitForStarted(10000));
    QByteArray out;
    ReadOutputUntil(station, out, "1 of 2 done");
    ASSERT_TRUE(out.contains("1 of 2 done")) << out.toStdString() << station.readAllStandardError().toStdString();

    // The adapter appears after the station started.
    ASSERT_TRUE(sim.Control("plug late").startsWith("ok"));
    ReadOutputUntil(station, out, "2 of 2 done");
    ASSERT_TRUE(out.contains("2 of 2 done")) << out.toStdString() << station.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(Port("late").toUtf8() + ": ")) << out.toStdString();

    ::kill(static_cast<pid_t>(station.processId()), SIGINT);
    ASSERT_TRUE(station.waitForFinished(60000));
    out += station.readAllStandardOutput();
    // A process killed by the signal would be reported as CrashExit, so NormalExit shows that the
    // tool caught SIGINT and ended by itself.
    EXPECT_EQ(station.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station.exitCode(), 0) << out.toStdString() << station.readAllStandardError().toStdString();
    // The rest of the output was added after the exit, so this checks that the count is the last
    // thing printed, apart from trailing white space.
    EXPECT_TRUE(out.trimmed().endsWith("2 of 2 done")) << out.toStdString();
    EXPECT_FALSE(sim.Writes("late").isEmpty());
}

} // namespace
