// SPDX-License-Identifier: GPL-3.0-or-later
// Duplicate and complement proposals, the source summary's flags, the working-radio
// decision and the restore role rules, on radio objects of every role.
#include <tunewright/engine/CloneRules.h>
#include "DeviceFactory.h"
#include "MirelDevice.h"
#include <tunewright/engine/RadioSettings.h>
#include "Wn318Device.h"
#include <tunewright/engine/SettingText.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Tests the rules for copying settings from one radio to another, using devices built in memory.
// Radio writes a part number and a MAC address into a blank image, lets DeviceFactory pick the
// class, and sets the rest through the device's own setters. Tables of cases then drive the
// proposal, summary and restore tests. The part number suite at the end builds its own images and
// checks that the different ways to ask for a peer agree.
enum Role { Client, Server, Peer };

// What varies between test radios. The flags are set as given, even in pairs that the rules would
// not propose, so a test can show that a rule replaces them.
struct RadioSpec
{
    Role role;
    bool broadcast;
    bool autoDestination;
};

// Unlike any MAC address that Radio makes (00 11 22 33 44 and the tail), so a test can tell a
// copied destination from the source's own address.
const std::vector<char> destination = {0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};

// A radio of the given role with distinct network settings; MAC address ends in `macTail`.
std::unique_ptr<Device> Radio(RadioSpec spec, char macTail, unsigned systemId = 42, unsigned channel = 20)
{
    // The part number starts at 0x90 and the MAC address at 0x80. The six address bytes end at
    // 0x85, so the two fields do not overlap.
    std::vector<char> image(256, char(0xFF));
    // A client and a server share one part number and differ only in the mode set below. A peer is
    // a model of its own, so its role has to be in the image before the device is created.
    const std::string part = spec.role == Peer ? "6680TQ0200R0101" : "6620TQ0200R0101";
    std::copy(part.begin(), part.end(), image.begin() + 0x90);
    const char mac[] = {0x00, 0x11, 0x22, 0x33, 0x44, macTail};
    std::copy(mac, mac + 6, image.begin() + 0x80);
    std::unique_ptr<Device> radio(DeviceFactory::Get().CreateDevice(image));
    // A null result goes back to the caller, which asserts on it, so a part number the factory
    // does not know fails the test instead of crashing it.
    if (!radio)
        return radio;
    // True means client. A server and a peer both get false, as the part number already decides
    // what a peer is.
    radio->Mode(spec.role == Client);
    radio->Broadcast(spec.broadcast);
    radio->AutoDestination(spec.autoDestination);
    radio->SystemId(systemId);
    radio->RfChannel(channel);
    radio->ParityMode(true);
    radio->BaudRate("38400");
    radio->DestinationAddress(destination);
    return radio;
}

// A source and an operation, followed by what the proposal should hold. The role is the number
// used by ParametersList, not the Role enum above.
struct ProposalCase
{
    const char *name;
    RadioSpec source;
    CloneRules::Operation operation;
    int role;
    bool broadcast;
    bool autoDestination;
    // True where the proposed radio has to address the source itself; otherwise the source's own
    // destination is expected to be carried over.
    bool destinationIsSourceMac;
};

class TargetProposalTest : public ::testing::TestWithParam<ProposalCase>
{};

// Runs once for each row of the table below. The role, the flags and the destination depend on the
// row, while the network values are the same fixed ones that Radio sets by default.
TEST_P(TargetProposalTest, TakesTheNetworkAndTheRoleRule)
{
    const ProposalCase &c = GetParam();
    std::unique_ptr<Device> source = Radio(c.source, 0x01);
    ASSERT_TRUE(source);
    const ParametersList list = CloneRules::TargetProposal(*source, c.operation);
    EXPECT_EQ(list.role.value, c.role);
    EXPECT_EQ(list.broadcast.value, c.broadcast);
    EXPECT_EQ(list.autoDestination.value, c.autoDestination);
    // The network itself always comes from the source.
    EXPECT_EQ(list.systemId.value, 42u);
    EXPECT_EQ(list.rfChannel.value, 20u);
    EXPECT_EQ(list.baudRate.value, "38400");
    EXPECT_TRUE(list.parity.value);
    EXPECT_EQ(list.destinationAddress.value, c.destinationIsSourceMac ? source->MacAddress() : destination);
}

// In the ComplementClient row the source is a client with both flags on. The proposal should be
// role 1, a server, with both flags off and the source's MAC address as destination. The function
// at the end names each test after its row; GoogleTest needs these names to be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Clone, TargetProposalTest,
    ::testing::Values(
        // Duplicates keep the source's own flags, whatever they are.
        ProposalCase{
            "DuplicateClient", {Client, true, false}, CloneRules::Operation::opDuplicate, 0, true, false, false},
        ProposalCase{
            "DuplicateClientAuto", {Client, false, true}, CloneRules::Operation::opDuplicate, 0, false, true, false},
        ProposalCase{"DuplicateServer", {Server, true, true}, CloneRules::Operation::opDuplicate, 1, true, true, false},
        ProposalCase{"DuplicatePeer", {Peer, false, false}, CloneRules::Operation::opDuplicate, 2, false, false, false},
        // Complements: server -> client with auto destination, client -> server addressing it, peer -> peer broadcasting.
        ProposalCase{
            "ComplementServer", {Server, true, false}, CloneRules::Operation::opComplement, 0, false, true, false},
        ProposalCase{
            "ComplementClient", {Client, true, true}, CloneRules::Operation::opComplement, 1, false, false, true},
        ProposalCase{
            "ComplementPeer", {Peer, false, true}, CloneRules::Operation::opComplement, 2, true, false, false}),
    [](const ::testing::TestParamInfo<ProposalCase> &info) { return std::string(info.param.name); });

// Goes one step past the proposal and imports it into a second radio. The target starts as a
// client with broadcast on, system ID 1 and channel 17, so the new system ID, channel and flags
// can only come from the import.
TEST(CloneRulesTest, ImportedComplementKeepsTheTargetsOwnIdentityAndMac)
{
    std::unique_ptr<Device> source = Radio({Server, false, false}, 0x01, 7, 33);
    std::unique_ptr<Device> target = Radio({Client, true, false}, 0x02, 1, 17);
    ASSERT_TRUE(source && target);
    // Saved before the import, because afterwards there would be nothing left to compare the
    // target with.
    const std::vector<char> targetMac = target->MacAddress();
    const std::string targetIdentity = target->Identity();
    ASSERT_TRUE(target->Import(CloneRules::TargetProposal(*source, CloneRules::Operation::opComplement)));
    EXPECT_EQ(target->MacAddress(), targetMac);
    EXPECT_EQ(target->Identity(), targetIdentity);
    // The source is a server, so its complement is a client that finds its destination by itself
    // and does not broadcast.
    EXPECT_TRUE(target->Mode());
    EXPECT_TRUE(target->AutoDestination());
    EXPECT_FALSE(target->Broadcast());
    EXPECT_EQ(target->SystemId(), 7u);
    EXPECT_EQ(target->RfChannel(), 33u);
}

// Has no expected role, as a summary is expected to show the role the source has now, whatever the
// operation.
struct SummaryCase
{
    const char *name;
    RadioSpec source;
    CloneRules::Operation operation;
    bool broadcast;
    bool autoDestination;
};

class SourceSummaryTest : public ::testing::TestWithParam<SummaryCase>
{};

// Unlike a target proposal, the summary describes the source, so its MAC address and identity are
// expected to be the source's own.
TEST_P(SourceSummaryTest, ShowsTheFlagsTheOperationUses)
{
    const SummaryCase &c = GetParam();
    std::unique_ptr<Device> source = Radio(c.source, 0x01);
    ASSERT_TRUE(source);
    const ParametersList list = CloneRules::SourceSummary(*source, c.operation);
    EXPECT_EQ(list.role.value, CloneRules::RoleOf(*source));
    EXPECT_EQ(list.broadcast.value, c.broadcast);
    EXPECT_EQ(list.autoDestination.value, c.autoDestination);
    EXPECT_EQ(list.macAddress.value, source->MacAddress());
    EXPECT_EQ(list.identity.value, source->Identity());
}

// A duplicate shows the flags as they are. For a complement they follow from the role: the client
// set to broadcast without auto destination is expected to show the reverse, and the server with
// both flags on is expected to show both off.
INSTANTIATE_TEST_SUITE_P(
    Clone, SourceSummaryTest,
    ::testing::Values(
        SummaryCase{"DuplicateOwnFlags", {Server, true, true}, CloneRules::Operation::opDuplicate, true, true},
        SummaryCase{"ComplementClient", {Client, true, false}, CloneRules::Operation::opComplement, false, true},
        SummaryCase{"ComplementServer", {Server, true, true}, CloneRules::Operation::opComplement, false, false},
        SummaryCase{"ComplementPeer", {Peer, false, true}, CloneRules::Operation::opComplement, true, false}),
    [](const ::testing::TestParamInfo<SummaryCase> &info) { return std::string(info.param.name); });

// Checks four answers about a role against one table: its number, its displayed name, its
// complement and the action offered for a working radio. Client and server are each other's
// complement, and a peer is its own.
TEST(CloneRulesTest, RolesAndWhereAWorkingRadioLeads)
{
    // Sets the local enum next to the ParametersList number, so the test does not rely on the two
    // having equal values.
    struct Row
    {
        Role role;
        int number;
        const char *name;
        int complement;
        CloneRules::RadioAction action;
    };
    const Row rows[] = {
        {Client, ParametersList::roleClient, "Client", ParametersList::roleServer,
         CloneRules::RadioAction::wrNetworkSetup},
        {Server, ParametersList::roleServer, "Server", ParametersList::roleClient,
         CloneRules::RadioAction::wrComplement},
        {Peer, ParametersList::rolePeer, "Peer", ParametersList::rolePeer, CloneRules::RadioAction::wrDuplicate},
    };
    for (const Row &row : rows) {
        // Both flags are off in every row, so the role is the only thing that differs between
        // these radios.
        std::unique_ptr<Device> radio = Radio({row.role, false, false}, 0x05);
        ASSERT_TRUE(radio);
        EXPECT_EQ(CloneRules::RoleOf(*radio), row.number) << row.name;
        EXPECT_EQ(SettingText::Role(row.number), QString(row.name));
        EXPECT_EQ(CloneRules::ComplementRole(row.number), row.complement) << row.name;
        EXPECT_EQ(CloneRules::WorkingRadioAction(*radio), row.action) << row.name;
    }
}

// The radio is the one to be written and the profile is what goes onto it. Case names put the
// profile first, so ServerOntoClient has Client in the radio field and Server in the profile
// field.
struct RestoreCase
{
    const char *name;
    Role radio;
    Role profile;
    CloneRules::RestoreCheck check;
};

class RestoreRoleTest : public ::testing::TestWithParam<RestoreCase>
{};

TEST_P(RestoreRoleTest, OnlyPeersGoOntoPeers)
{
    const RestoreCase &c = GetParam();
    // The two sides differ in MAC tail, flags, system ID and channel, so each value expected below
    // shows which side it was taken from.
    std::unique_ptr<Device> radio = Radio({c.radio, false, false}, 0x01, 1, 17);
    std::unique_ptr<Device> profile = Radio({c.profile, true, true}, 0x02, 99, 40);
    ASSERT_TRUE(radio && profile);
    EXPECT_EQ(CloneRules::CheckRestore(radio.get(), profile.get()), c.check);
    // A refused pair only has to come with a reason to show. No proposal is asked for, since there
    // is nothing to restore.
    if (c.check != CloneRules::RestoreCheck::rcAllowed) {
        EXPECT_FALSE(CloneRules::RestoreRefusal(c.check).isEmpty());
        return;
    }
    const ParametersList list = CloneRules::RestoreProposal(*radio, *profile);
    // The address and identity stay with the radio, while the role and the network come from the
    // profile. So ServerOntoClient is expected to turn the client into a server.
    EXPECT_EQ(list.macAddress.value, radio->MacAddress());
    EXPECT_EQ(list.identity.value, radio->Identity());
    EXPECT_EQ(list.role.value, CloneRules::RoleOf(*profile));
    EXPECT_EQ(list.systemId.value, 99u);
    EXPECT_EQ(list.rfChannel.value, 40u);
    EXPECT_TRUE(list.broadcast.value);
    EXPECT_TRUE(list.autoDestination.value);
}

// Client and server may replace each other, as the role is a setting there. Mixing either with a
// peer is refused, and the table has a row for each direction.
INSTANTIATE_TEST_SUITE_P(
    Restore, RestoreRoleTest,
    ::testing::Values(RestoreCase{"ServerOntoClient", Client, Server, CloneRules::RestoreCheck::rcAllowed},
                      RestoreCase{"ClientOntoServer", Server, Client, CloneRules::RestoreCheck::rcAllowed},
                      RestoreCase{"PeerOntoPeer", Peer, Peer, CloneRules::RestoreCheck::rcAllowed},
                      RestoreCase{"PeerOntoServer", Server, Peer, CloneRules::RestoreCheck::rcRoleMismatch},
                      RestoreCase{"ClientOntoPeer", Peer, Client, CloneRules::RestoreCheck::rcRoleMismatch}),
    [](const ::testing::TestParamInfo<RestoreCase> &info) { return std::string(info.param.name); });

// The same radio serves once as the radio and once as the profile, because only the null side
// matters here. The last two checks pin the exact wording, so a change to those messages has to be
// made here too.
TEST(CloneRulesTest, RestoreWithoutAProfileOrARadioIsRefused)
{
    std::unique_ptr<Device> radio = Radio({Client, false, false}, 0x01);
    ASSERT_TRUE(radio);
    EXPECT_EQ(CloneRules::CheckRestore(radio.get(), nullptr), CloneRules::RestoreCheck::rcNoProfile);
    EXPECT_EQ(CloneRules::CheckRestore(nullptr, radio.get()), CloneRules::RestoreCheck::rcNoRadio);
    EXPECT_EQ(CloneRules::RestoreRefusal(CloneRules::RestoreCheck::rcNoProfile), QString("No Profile was selected."));
    EXPECT_EQ(CloneRules::RestoreRefusal(CloneRules::RestoreCheck::rcRoleMismatch),
              QString("Device and Profile roles are not similar."));
}

} // namespace

// Every part number: the family text, the model text, a model object, a placeholder holding
// the same image and the settings vocabulary all give one answer to "is it a peer".
struct PeerCase
{
    const char *part;
    const char *family;
    bool peer;
};

class PeerRuleTest : public ::testing::TestWithParam<PeerCase>
{};

// Asks the same question through several routes, each of which can be changed without the others.
// If one of them disagrees for a part number, the other rules would treat that radio as two
// different kinds.
TEST_P(PeerRuleTest, EveryFaceOfARadioGivesTheSameAnswer)
{
    const PeerCase &row = GetParam();
    // No MAC address or settings are written, because only the part number should decide the
    // answer.
    std::vector<char> image(256, char(0xFF));
    const std::string part = row.part;
    std::copy(part.begin(), part.end(), image.begin() + 0x90);

    std::unique_ptr<Device> model(DeviceFactory::Get().CreateDevice(image));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Family(), std::string(row.family));
    // The peer and settings calls below need the MirelDevice type, which the factory's Device
    // pointer does not offer.
    auto *mirel = dynamic_cast<MirelDevice *>(model.get());
    ASSERT_TRUE(mirel);

    EXPECT_EQ(MirelDevice::IsPeerFamily(row.family), row.peer);
    EXPECT_EQ(MirelDevice::IsPeerFamily(model->Model()), row.peer) << model->Model();
    EXPECT_EQ(MirelDevice::IsPeerFamily(mirel->ModelName()), row.peer) << mirel->ModelName();
    EXPECT_EQ(mirel->CheckIfPeer(), row.peer);
    EXPECT_EQ(CloneRules::IsPeer(*model), row.peer);

    // The client bit in the image does not make a peer a client.
    model->Mode(true);
    EXPECT_EQ(CloneRules::RoleOf(*model), row.peer ? int(ParametersList::rolePeer) : int(ParametersList::roleClient));
    EXPECT_EQ(model->Export().role.value, row.peer ? int(ParametersList::rolePeer) : int(ParametersList::roleClient));
    EXPECT_EQ(RadioSettings::Text(*mirel, "role"), row.peer ? QString("peer") : QString("client"));
    // A peer has no destination setting, which is also why SettingsPlan::Requested leaves it out
    // for one.
    EXPECT_EQ(RadioSettings::Has(*mirel, "destination"), !row.peer);

    // The search's placeholder radio is of one model class whatever image it holds; it
    // answers as the model the image names.
    Wn318Device placeholder(__FILE__, __LINE__);
    placeholder.Memory(image);
    // The returned text is dropped. The call is made after the image is loaded and before the
    // family is asked for, so keep this order.
    placeholder.Identity();
    ASSERT_EQ(placeholder.Family(), std::string(row.family));
    EXPECT_EQ(placeholder.CheckIfPeer(), row.peer);
    EXPECT_EQ(CloneRules::IsPeer(placeholder), row.peer);
}

// Only the two 6680 parts are peers. Tests are named after the family, so each family can stand
// here once; a second part number of the same family would need another naming scheme.
INSTANTIATE_TEST_SUITE_P(
    PartNumbers, PeerRuleTest,
    ::testing::Values(PeerCase{"6620TQ0200R0101", "TQ6620", false}, PeerCase{"6620PK0200R0101", "PK6620", false},
                      PeerCase{"6680TQ0200R0101", "TQ6680", true}, PeerCase{"6680PK0200R0101", "PK6680", true},
                      PeerCase{"5530HJ0200R0101", "HJ5530", false}, PeerCase{"7750HJ0200R0101", "HJ7750", false},
                      PeerCase{"7750PK0200R0101", "PK7750", false}, PeerCase{"WN318-0200-01", "WN318", false},
                      PeerCase{"PK318-0200-01", "PK318", false}),
    [](const ::testing::TestParamInfo<PeerCase> &info) { return std::string(info.param.family); });
