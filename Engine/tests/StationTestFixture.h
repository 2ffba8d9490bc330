// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EngineTestSupport.h"

#include <tunewright/engine/ConfigurationWriter.h>
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/NetworkPlan.h>

#include <QTemporaryDir>

// A point-to-multipoint plan of a server pinned to the simulated radio "a" and one client,
// "b" to take it; a private ledger and snapshot folder. The station tests share it.
class StationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ConfigurationWriter::SnapshotFolder(dir.filePath("snapshots"));
        Ledger::SetDefault(new Ledger(QString(), dir.filePath("ledger.sqlite")));
        plan = Plan(42);
    }
    void TearDown() override { Ledger::SetDefault(nullptr); }

    static NetworkPlan Plan(int systemId)
    {
        const QByteArray text = QByteArray("network: pumpstation-north\n"
                                           "type: point-to-multipoint\n"
                                           "system_id: ") +
                                QByteArray::number(systemId) +
                                "\n"
                                "channel: 20\n"
                                "equipment_baud: 115200\n"
                                "radios:\n"
                                "  - role: server\n"
                                "    label: base\n"
                                "    mac: 00:50:C2:AA:00:0A\n"
                                "  - role: client\n"
                                "    label: well\n";
        QStringList errors;
        NetworkPlan parsed = NetworkPlan::Parse(text, "plan.yaml", errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        return parsed;
    }

    // The server "a" and the client "b" at `baud`, with their wire timing.
    ::testing::AssertionResult StartRadios(int baud = 115200)
    {
        SimHarness::Radio a = MakeRadio("a", "TQ6620", baud), b = MakeRadio("b", "TQ6620", baud);
        a.mac = "0050c2aa000a";
        b.mac = "0050c2aa000b";
        return StartSimulated(sim, {a, b}, ports);
    }

    static QList<LedgerEvent> Events(const char *operation)
    {
        Ledger::Filter filter;
        filter.operation = QString::fromLatin1(operation);
        return Ledger::Default().Find(filter);
    }

    QTemporaryDir dir;
    SimHarness sim;
    QList<QString> ports;
    NetworkPlan plan;
};
