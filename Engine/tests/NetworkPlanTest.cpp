// SPDX-License-Identifier: GPL-3.0-or-later
// Network plans: the file's form and the rules between its radios, each problem named with
// the line it is on; the slots a plan expands to; the digest that tells an edited network;
// the settings each role gets in each network type; which radio may take which slot.
#include "DeviceFactory.h"
#include "MirelDevice.h"
#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/PlanCheck.h>
#include <tunewright/engine/RadioSettings.h>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Only a name for the parser to put in front of its problems; the plans are passed as text and no
// such file is read.
const char *const file = "north.yaml";

// The problems of a plan: those of its form, else those of its rules.
QStringList Problems(const QByteArray &text)
{
    // The rules are checked only when the form has no errors, so a test sees problems from one
    // stage or the other, never a mix.
    QStringList errors;
    const NetworkPlan plan = NetworkPlan::Parse(text, file, errors);
    if (errors.isEmpty())
        errors = PlanCheck::Check(plan);
    return errors;
}

NetworkPlan Parsed(const QByteArray &text)
{
    QStringList errors;
    NetworkPlan plan = NetworkPlan::Parse(text, file, errors);
    // A fatal assertion cannot be used in a function that returns a value. A plan with errors
    // fails the test here but is still returned, and the caller carries on. The rules of PlanCheck
    // are not applied.
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    return plan;
}

// The line of the plan marked "# <-".
int MarkedLine(const QByteArray &text)
{
    // Lines count from 1, as in the problem texts, and the first mark wins. In "a\nb # <-\n" the
    // mark is at index 1, so the result is 2. Without a mark the result is 0, which no real line
    // can have.
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("# <-"))
            return i + 1;
    }
    return 0;
}

const QByteArray goodPlan = "network: pumpstation-north\n"
                            "type: point-to-multipoint\n"
                            "system_id: random\n"
                            "channel: 20\n"
                            "equipment_baud: 9600\n"
                            "parity: off\n"
                            "settings: { power: full }\n"
                            "radios:\n"
                            "  - role: server\n"
                            "    label: PSN-base\n"
                            "    mac: 00:50:C2:AA:00:01\n"
                            "  - role: client\n"
                            "    count: 12\n"
                            "    label: PSN-well-{n}\n";

// One faulty plan and the problem it must raise. `name` becomes part of the test's name, so it may
// hold only letters and digits, and `message` need be only a piece of the problem's text.
struct BadPlan
{
    const char *name;
    QByteArray text; // the problem's line is marked "# <-"
    const char *message;
};

class BadPlanTest : public ::testing::TestWithParam<BadPlan>
{};

// A row passes when a single problem has both the right place and the right words. Other problems
// may be reported beside it, since one mistake can break more than one rule.
TEST_P(BadPlanTest, NamesTheProblemWithItsLine)
{
    const BadPlan &row = GetParam();
    // The mark is a YAML comment, so it stays in the text that is parsed without changing the
    // plan. The line is worked out from the text, which saves each row from carrying a number that
    // an edit would make wrong.
    const int line = MarkedLine(row.text);
    ASSERT_GT(line, 0) << "the row marks no line";
    const QString where = QStringLiteral("%1:%2: ").arg(file).arg(line);
    const QStringList problems = Problems(row.text);
    bool found = false;
    for (const QString &p : problems)
        found = found || (p.startsWith(where) && p.contains(QLatin1String(row.message)));
    EXPECT_TRUE(found) << "expected " << where.toStdString() << "..." << row.message << " among:\n"
                       << problems.join('\n').toStdString();
}

const QByteArray head = "network: n\n"
                        "type: point-to-multipoint\n"
                        "channel: 20\n"
                        "equipment_baud: 9600\n";

// The mark shows where each kind of problem belongs. A role that is missing is reported on the
// `radios:` line, since no entry is to blame, while a second server or client is reported on the
// surplus entry. A bad value is reported on its own line. A channel is blamed on its own line when
// the radio names a model that lacks it, but on the radio's entry when no model is named and none
// would fit.
INSTANTIATE_TEST_SUITE_P(
    Plans, BadPlanTest,
    ::testing::Values(
        BadPlan{"CountZeroLeavesNoClient", head + "radios: # <-\n  - role: server\n  - role: client\n    count: 0\n",
                "needs at least one client"},
        BadPlan{"NoRadios", head + "radios: [] # <-\n", "no radios"},
        BadPlan{"UnknownType",
                "network: n\ntype: point-to-everywhere # <-\nchannel: 20\nequipment_baud: 9600\n"
                "radios:\n  - role: server\n",
                "unknown network type"},
        BadPlan{"TwoServers",
                head + "radios:\n  - role: server\n  - role: server # <-\n  - role: client\n    count: 2\n",
                "has one server; this plan has 2"},
        BadPlan{"NoServer", head + "radios: # <-\n  - role: client\n    count: 3\n", "needs one server"},
        BadPlan{"PointToPointTwoClients",
                "network: n\ntype: point-to-point\nchannel: 20\nequipment_baud: 9600\n"
                "radios:\n  - role: server\n  - role: client\n    label: a\n  - role: client # <-\n    label: b\n",
                "exactly one client; this plan has 2"},
        BadPlan{"PointToPointNoClient",
                "network: n\ntype: point-to-point\nchannel: 20\nequipment_baud: 9600\n"
                "radios: # <-\n  - role: server\n",
                "exactly one client; this plan has 0"},
        BadPlan{"ServerInPeerNetwork",
                "network: n\ntype: peer-to-multipeer\nchannel: 20\nequipment_baud: 9600\n"
                "radios:\n  - role: peer\n    count: 2\n  - role: server # <-\n",
                "only peers"},
        BadPlan{"PeerInServerNetwork", head + "radios:\n  - role: server\n  - role: client\n  - role: peer # <-\n",
                "not peers"},
        BadPlan{"ThreePeersPeerToPeer",
                "network: n\ntype: peer-to-peer\nchannel: 20\nequipment_baud: 9600\n"
                "radios: # <-\n  - count: 3\n",
                "exactly two peers"},
        BadPlan{"ModelCannotBePeer",
                "network: n\ntype: peer-to-peer\nchannel: 20\nequipment_baud: 9600\n"
                "radios:\n  - role: peer\n    count: 2\n    model: TQ6620 # <-\n",
                "a TQ6620 cannot be a peer"},
        BadPlan{"PeerModelAsServer", head + "radios:\n  - role: server\n    model: PK6680 # <-\n  - role: client\n",
                "peer radio and cannot be a server"},
        BadPlan{"ChannelOutsideNamedModel",
                "network: n\ntype: point-to-multipoint\nchannel: 60 # <-\nequipment_baud: 9600\n"
                "radios:\n  - role: server\n    model: TQ6620\n  - role: client\n",
                "channel must be one of its channels"},
        BadPlan{"ChannelOfNoModel",
                "network: n\ntype: point-to-multipoint\nchannel: 200\nequipment_baud: 9600\n"
                "radios:\n  - role: server # <-\n  - role: client\n",
                "no model can be a server"},
        BadPlan{"BaudNotOfferedByModel",
                "network: n\ntype: point-to-multipoint\nchannel: 20\nequipment_baud: 31250 # <-\n"
                "radios:\n  - role: server\n    model: HJ5530\n  - role: client\n",
                "baud_rate must be"},
        BadPlan{"SystemIdOutOfRange",
                "network: n\ntype: point-to-multipoint\nsystem_id: 300 # <-\nchannel: 20\nequipment_baud: 9600\n"
                "radios:\n  - role: server\n  - role: client\n",
                "system_id must be a number from 0 to 255"},
        BadPlan{"CommonSettingRefusedByModel",
                head +
                    "settings:\n  power: loud # <-\nradios:\n  - role: server\n    model: TQ6620\n  - role: client\n",
                "power must be"},
        BadPlan{"NetworkSettingUnderSettings",
                head + "settings:\n  channel: 21 # <-\nradios:\n  - role: server\n  - role: client\n",
                "set by the network plan itself"},
        BadPlan{"DuplicateLabel",
                head + "radios:\n  - role: server\n    label: well\n  - role: client # <-\n    label: well\n",
                "the label 'well' is used twice (first on line 6)"},
        BadPlan{"LabelWithoutNumber",
                head + "radios:\n  - role: server\n  - role: client # <-\n    count: 2\n    label: well\n",
                "used twice"},
        BadPlan{"DuplicatePinnedMac",
                head + "radios:\n  - role: server\n    mac: 00:50:C2:AA:00:01\n  - role: client\n"
                       "    mac: 0050c2aa0001 # <-\n",
                "pinned twice"},
        BadPlan{"PinnedMacWithCount",
                head + "radios:\n  - role: server\n  - role: client\n    count: 2\n    mac: 00:50:C2:AA:00:09 # <-\n",
                "names one radio"},
        BadPlan{"BadMac", head + "radios:\n  - role: server\n    mac: 00:50:C2 # <-\n  - role: client\n",
                "mac must be a MAC address"},
        BadPlan{"UnknownTopKey", head + "colour: blue # <-\nradios:\n  - role: server\n  - role: client\n",
                "unknown key 'colour'"},
        BadPlan{"UnknownRadioKey", head + "radios:\n  - role: server\n    antenna: big # <-\n  - role: client\n",
                "unknown key 'antenna'"},
        BadPlan{"UnknownModel", head + "radios:\n  - role: server\n    model: XR9000 # <-\n  - role: client\n",
                "unknown model"},
        BadPlan{"NegativeCount", head + "radios:\n  - role: server\n  - role: client\n    count: -1 # <-\n",
                "count must be"},
        BadPlan{"MissingRole", head + "radios:\n  - role: server\n  - label: lost # <-\n", "needs a role"},
        BadPlan{"DuplicateTopKey", head + "channel: 21 # <-\nradios:\n  - role: server\n  - role: client\n",
                "duplicate key 'channel'"},
        BadPlan{"YamlSyntax", head + "radios:\n  - role: server\n  - role: client: server # <-\n", "not a YAML file"}),
    [](const ::testing::TestParamInfo<BadPlan> &info) { return std::string(info.param.name); });

// One server and a count of 12 clients make 13 slots, in file order. `{n}` starts at 1, so the
// labels run from PSN-well-1 to PSN-well-12.
TEST(NetworkPlan, GoodPlanExpandsItsSlots)
{
    EXPECT_TRUE(Problems(goodPlan).isEmpty()) << Problems(goodPlan).join('\n').toStdString();
    const NetworkPlan plan = Parsed(goodPlan);
    ASSERT_EQ(plan.Count(), 13);
    EXPECT_EQ(plan.Network(), "pumpstation-north");
    EXPECT_TRUE(plan.RandomSystemId());
    EXPECT_EQ(plan.Slots()[0].label, "PSN-base");
    EXPECT_EQ(plan.Slots()[0].role, "server");
    EXPECT_EQ(plan.Slots()[0].mac, "00:50:C2:AA:00:01");
    EXPECT_EQ(plan.Slots()[0].line, 9);
    EXPECT_EQ(plan.Slots()[1].label, "PSN-well-1");
    EXPECT_EQ(plan.Slots()[12].label, "PSN-well-12");
    EXPECT_EQ(plan.Slots()[12].role, "client");
    EXPECT_EQ(plan.Slots()[12].line, 12);
    // The single server takes slot 0, so the last client's index and its `{n}` are both 12 here. A
    // second entry before the clients would pull the two apart.
    EXPECT_EQ(plan.Slots()[12].index, 12);
}

TEST(NetworkPlan, DigestLeavesTheKeyOut)
{
    // The digest is kept in the ledger, where nothing derived from the key may go.
    QByteArray one = goodPlan, two = goodPlan;
    // The two keys differ only in their last digit. Equal digests show that the value is left out,
    // and the comparison with the plain plan shows that even the presence of a key leaves no
    // trace.
    one.replace("{ power: full }", "{ power: full, encryption_key: 0102030405a6b7 }");
    two.replace("{ power: full }", "{ power: full, encryption_key: 0102030405a6b8 }");
    EXPECT_EQ(Parsed(one).Digest(), Parsed(two).Digest());
    EXPECT_EQ(Parsed(one).Digest(), Parsed(goodPlan).Digest());
}

TEST(NetworkPlan, DigestFollowsTheNetworkSettingsOnly)
{
    const QString digest = Parsed(goodPlan).Digest();
    // Comments, layout and more radios leave the network as it was.
    QByteArray more = goodPlan;
    // Two more clients and a new first line, which also moves each later line down by one. Neither
    // the slot count nor the line numbers may enter the digest.
    more.replace("count: 12", "count: 14");
    more.prepend("# north side, second phase\n");
    EXPECT_EQ(Parsed(more).Digest(), digest);
    // Each edit is made on a fresh copy of the plan, so a digest that ignores one setting fails
    // for that setting alone and the message names it.
    for (const auto &edit :
         std::vector<std::pair<QByteArray, QByteArray>>{{"channel: 20", "channel: 21"},
                                                        {"system_id: random", "system_id: 7"},
                                                        {"parity: off", "parity: on"},
                                                        {"power: full", "power: half"},
                                                        {"equipment_baud: 9600", "equipment_baud: 19200"},
                                                        {"point-to-multipoint", "point-to-point"},
                                                        {"pumpstation-north", "pumpstation-south"}}) {
        QByteArray edited = goodPlan;
        // Changing the type to point-to-point leaves a plan with 12 clients, which the rules
        // refuse. That does not matter here, because Parsed looks only at the form and the digest
        // needs no more.
        edited.replace(edit.first, edit.second);
        EXPECT_NE(Parsed(edited).Digest(), digest) << edit.second.toStdString();
    }
}

// The expected addressing of one slot in one network type. `addressesLinked` says whether the
// slot's settings name the radio at the other end as their destination.
struct RoleCase
{
    const char *type;
    int slot;
    const char *role;
    const char *broadcast;
    const char *autoDestination;
    bool addressesLinked;
};

class RoleSettingsTest : public ::testing::TestWithParam<RoleCase>
{};

// The addressing of each role in each network type, the one the wizard's network pages write.
TEST_P(RoleSettingsTest, EachRoleGetsTheNetworksAddressing)
{
    const RoleCase &c = GetParam();
    // Both peer types begin with "peer" and both others with "point", so the prefix is enough to
    // choose the list of radios.
    const bool peers = QString(c.type).startsWith("peer");
    QByteArray text = QByteArray("network: n\ntype: ") + c.type +
                      "\nsystem_id: 77\nchannel: 30\nequipment_baud: 19200\nparity: on\n"
                      "settings: { retries: 5 }\nradios:\n";
    // Either list gives slots 0 and 1, the smallest network that each of the four types accepts.
    // The rule check below confirms this before any settings are compared.
    text += peers ? "  - role: peer\n    count: 2\n" : "  - role: server\n  - role: client\n";
    const NetworkPlan plan = Parsed(text);
    ASSERT_TRUE(PlanCheck::Check(plan).isEmpty()) << PlanCheck::Check(plan).join('\n').toStdString();
    std::map<QString, QString> values;
    // The address passed in is that of the linked radio, and 77 repeats the plan's system id. Each
    // entry goes into a map by name, so the order of the settings does not matter; a setting that
    // is missing reads as an empty string and fails its comparison.
    for (const SettingsFile::Entry &e : plan.SettingsFor(c.slot, 77, "00:50:C2:AA:00:42"))
        values[e.name] = e.value;
    EXPECT_EQ(values["role"], c.role);
    EXPECT_EQ(values["system_id"], "77");
    EXPECT_EQ(values["channel"], "30");
    EXPECT_EQ(values["baud_rate"], "19200");
    EXPECT_EQ(values["parity"], "on");
    EXPECT_EQ(values["retries"], "5");
    EXPECT_EQ(values["broadcast"], c.broadcast);
    EXPECT_EQ(values["auto_destination"], c.autoDestination);
    // Presence is tested with count because operator[] would insert an empty destination. For the
    // same reason the value is read only inside the condition that follows.
    EXPECT_EQ(values.count("destination") == 1, c.addressesLinked);
    if (c.addressesLinked) {
        EXPECT_EQ(values["destination"], "00:50:C2:AA:00:42");
    }
    // A negative LinkedSlot means the slot has no partner. It must agree with SettingsFor, or a
    // destination would be expected with no slot to take it from.
    EXPECT_EQ(plan.LinkedSlot(c.slot) >= 0, c.addressesLinked);
}

// Only the server of a point-to-point network has a destination: it has just one client, so its
// address can be written. A multipoint server has no single partner, and clients and peers use the
// automatic destination instead.
INSTANTIATE_TEST_SUITE_P(Types, RoleSettingsTest,
                         ::testing::Values(RoleCase{"point-to-point", 0, "server", "on", "off", true},
                                           RoleCase{"point-to-point", 1, "client", "off", "on", false},
                                           RoleCase{"point-to-multipoint", 0, "server", "on", "off", false},
                                           RoleCase{"point-to-multipoint", 1, "client", "off", "on", false},
                                           RoleCase{"peer-to-peer", 1, "peer", "on", "on", false},
                                           RoleCase{"peer-to-multipeer", 0, "peer", "on", "on", false}));

// Makes a radio that exists only as a memory image. An unknown model gives null, so callers must
// test the result before using it.
std::unique_ptr<MirelDevice> Radio(const QString &model, char macTail)
{
    std::unique_ptr<MirelDevice> radio = PlanCheck::SampleOf(model);
    if (radio) {
        std::vector<char> image = radio->Memory();
        // The casts are needed because 0xC2 and 0xAA do not fit a signed char, and braces do not
        // allow such a narrowing. A tail of 0x07 gives the address 00:50:C2:AA:00:07.
        const char mac[] = {0x00, 0x50, char(0xC2), char(0xAA), 0x00, macTail};
        // The six address bytes go to offsets 0x80 to 0x85, so the sample's image must be at least
        // 0x86 bytes long. The image is a copy, which is why it is handed back to the radio
        // afterwards.
        std::copy(mac, mac + 6, image.begin() + 0x80);
        radio->Memory(image);
    }
    return radio;
}

TEST(PlanCheck, SamplesAreOfTheirModel)
{
    for (const QString &model : PlanCheck::KnownModels()) {
        const std::unique_ptr<MirelDevice> sample = PlanCheck::SampleOf(model);
        // This has to be fatal, since the checks below dereference the sample.
        ASSERT_TRUE(sample) << model.toStdString();
        // A PK model is the Mirel model it is built on.
        EXPECT_TRUE(model.endsWith(RadioSettings::ModelName(*sample).mid(2))) << model.toStdString();
        // The peer family is told in two ways, from the model's name and from the sample radio
        // itself. A new model must give the same answer in both.
        EXPECT_EQ(MirelDevice::IsPeerFamily(model.toStdString()), sample->CheckIfPeer()) << model.toStdString();
    }
    EXPECT_FALSE(PlanCheck::SampleOf("XR9000"));
}

// The three radios cover the three outcomes: the one a slot is pinned to, one of a fitting model
// with another address, and one whose model cannot fill any role in this plan.
TEST(PlanCheck, WhichRadioTakesWhichSlot)
{
    const NetworkPlan plan = Parsed(goodPlan);
    const std::unique_ptr<MirelDevice> pinned = Radio("TQ6620", 0x01);
    const std::unique_ptr<MirelDevice> other = Radio("TQ6620", 0x07);
    const std::unique_ptr<MirelDevice> peer = Radio("TQ6680", 0x08);
    ASSERT_TRUE(pinned && other && peer);
    QString why;
    EXPECT_TRUE(PlanCheck::CanTake(plan, plan.Slots()[0], *pinned, why)) << why.toStdString();
    // The model would do for a server, so the refusal comes from the pinned address alone. The
    // reason is returned through `why`, which the next line reads.
    EXPECT_FALSE(PlanCheck::CanTake(plan, plan.Slots()[0], *other, why));
    EXPECT_TRUE(why.contains("kept for the radio 00:50:C2:AA:00:01")) << why.toStdString();
    // The same radio is accepted for slot 1, whose entry pins no address.
    EXPECT_TRUE(PlanCheck::CanTake(plan, plan.Slots()[1], *other, why)) << why.toStdString();
    EXPECT_FALSE(PlanCheck::CanTake(plan, plan.Slots()[1], *peer, why));
    EXPECT_TRUE(why.contains("peer radio")) << why.toStdString();

    // The list holds the slots still open. When it is empty the reason is a full plan, whatever
    // the radio; otherwise the reason speaks of the radio's model and the role it cannot take.
    EXPECT_TRUE(PlanCheck::NoSlotReason(plan, {}, *other).contains("the plan is full"));
    const QString reason = PlanCheck::NoSlotReason(plan, {0, 1, 2}, *peer);
    EXPECT_TRUE(reason.contains("TQ6680")) << reason.toStdString();
    EXPECT_TRUE(reason.contains("cannot be a client")) << reason.toStdString();

    // The radios attached now: the peer fits no slot; the others do.
    const std::vector<MirelDevice *> radios = {pinned.get(), other.get(), peer.get()};
    // The plan has 13 slots and only three radios are given, yet the ten left empty are not
    // counted as problems. The radios are passed as plain pointers and stay owned by the
    // unique_ptrs above.
    const QStringList problems = PlanCheck::CheckRadios(plan, radios, nullptr);
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("TQ6680"));
}

} // namespace
