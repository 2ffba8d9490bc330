// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceImageHelper.h"

#include "Hj5530Device.h"
#include "Tq6620Device.h"
#include "Tq6680Device.h"
#include "Wn318Device.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pins the bytes, reply lengths and expected replies of the commands that four device models
// build, and the order in which these are batched. kCatalogue is the reference:
// ExpectCatalogueCommand looks a command up there by name and passes the values to ExpectCommand,
// which takes literal values when a command carries image data. Flatten turns the queue of queues
// in a BatchList into nested vectors that can be indexed. The write tests rely on marker bytes in
// the image to show which block a command was built from.
struct Entry
{
    const char *name;
    // Compared as text with ToHex output, so it must be written as lower-case pairs with one blank
    // between them; the same goes for expected.
    const char *command;
    unsigned replyLength;
    const char *expected;
};

// The wire bytes every model must carry.
const Entry kCatalogue[] = {
    {"EnterAT", "41 54 2b 2b 2b 0d", 4, "cc 43 4f 4d"},  {"Identity", "cc c0 00 ff", 259, "cc 00 ff"},
    {"ReadFirstHalfEE", "cc c0 00 80", 131, "cc 00 80"}, {"ReadSecondHalfEE", "cc c0 80 80", 131, "cc 80 80"},
    {"WriteFirstHalfEE", "cc c1 00 80", 131, "00 80"},   {"WriteSecondHalfEE", "cc c1 80 80", 131, "80 80"},
    {"WriteFirstQuarterEE", "cc c1 00 40", 67, "00 40"}, {"ExitAT", "cc 41 54 4f 0d", 4, "cc 44 41 54"},
    {"Reset", "cc 41 54 4f 0d", 4, "cc 44 41 54"},       {"HardReset", "cc ff", 4, "cc 44 41 54"},
    {"ReadMacAddress", "cc c0 80 06", 9, "cc 80"},       {"ReadTemp", "cc a4", 2, "cc"},
    {"ReadEEProm", "cc c0 00 ff", 258, "cc 00 ff"},
};

// The models share one image, so a difference between them in a check comes from the model and not
// from its data.
std::vector<std::unique_ptr<MirelDevice>> AllModels(const std::vector<char> &image)
{
    std::vector<std::unique_ptr<MirelDevice>> models;
    models.push_back(MakeModel<Tq6620Device>(image));
    models.push_back(MakeModel<Tq6680Device>(image));
    models.push_back(MakeModel<Hj5530Device>(image));
    models.push_back(MakeModel<Wn318Device>(image));
    return models;
}

// Uses EXPECT rather than ASSERT, so a wrong name or command does not hide mismatches in the
// fields after it.
void ExpectCommand(const CommandSet &set, const std::string &name, const std::string &command,
                   const std::string &expected, unsigned replyLength)
{
    EXPECT_EQ(set.Name(), name);
    EXPECT_EQ(ToHex(set.CommandObj().Data()), command) << name;
    EXPECT_EQ(ToHex(set.Expected().Data()), expected) << name;
    EXPECT_EQ(set.ReplyLength(), replyLength) << name;
}

const Entry &Find(const std::string &name)
{
    for (const Entry &e : kCatalogue)
        if (name == e.name)
            return e;
    // An unknown name is not reported here: the blank entry makes the comparison in ExpectCommand
    // fail for a command that has bytes. It is static because the function returns a reference.
    static const Entry none{"", "", 0, ""};
    return none;
}

void ExpectCatalogueCommand(const CommandSet &set, const std::string &name)
{
    const Entry &e = Find(name);
    ExpectCommand(set, name, e.command, e.expected, e.replyLength);
}

// Reading a queue means popping it, so the list is taken by value and the caller's list stays
// intact for another pass.
std::vector<std::vector<CommandSet>> Flatten(BatchList list)
{
    std::vector<std::vector<CommandSet>> out;
    for (; !list.empty(); list.pop()) {
        std::vector<CommandSet> batch;
        // The inner queue is copied as well; popping b leaves list.front() as it was.
        for (Batch b = list.front(); !b.empty(); b.pop())
            batch.push_back(b.front());
        out.push_back(batch);
    }
    return out;
}

// Reduces a list to its command names, one inner vector per batch, so grouping and order can be
// compared with a literal in one step.
std::vector<std::vector<std::string>> Names(const BatchList &list)
{
    std::vector<std::vector<std::string>> out;
    for (const auto &batch : Flatten(list)) {
        std::vector<std::string> names;
        for (const CommandSet &set : batch)
            names.push_back(set.Name());
        out.push_back(names);
    }
    return out;
}

TEST(CommandCatalogue, EveryModelCarriesTheThirteenEntries)
{
    for (const auto &device : AllModels(ImageBuilder())) {
        const auto &defs = device->CommandDefinitions();
        // The reference table has 13 entries with distinct names, so this count together with the
        // lookups below also rules out an extra definition.
        EXPECT_EQ(defs.size(), 13);
        for (const Entry &e : kCatalogue) {
            // Stops at a missing name, because value() would otherwise hand a default-made
            // CommandSet to the comparison.
            ASSERT_TRUE(defs.contains(e.name)) << e.name;
            ExpectCommand(defs.value(e.name), e.name, e.command, e.expected, e.replyLength);
        }
    }
}

// The bytes sent and expected are the same, so only the name can tell the two apart in a batch.
// Reply lengths are covered by the catalogue test above.
TEST(CommandCatalogue, ResetAndExitATDifferOnlyInName)
{
    Tq6620Device device(__FILE__, __LINE__);
    const CommandSet reset = device.CommandDefinitions().value("Reset");
    const CommandSet exit = device.CommandDefinitions().value("ExitAT");
    EXPECT_EQ(reset.CommandObj().Data(), exit.CommandObj().Data());
    EXPECT_EQ(reset.Expected().Data(), exit.Expected().Data());
    EXPECT_NE(reset.Name(), exit.Name());
}

// One builder call with the names it must give: the outer vector is the order of the batches, the
// inner one the order within a batch. Ident, for example, has EnterAT alone in the first batch and
// three commands in the second.
struct BuilderCase
{
    const char *name;
    std::function<BatchList(MirelDevice &)> build;
    std::vector<std::vector<std::string>> batches;
};

TEST(CommandBatches, CatalogueBuildersInOrder)
{
    const std::vector<BuilderCase> cases = {
        {"CreatePing", [](MirelDevice &d) { return d.CreatePing(); }, {{"EnterAT", "ExitAT"}}},
        {"Ident",
         [](MirelDevice &d) { return d.Ident(); },
         {{"EnterAT"}, {"ReadFirstHalfEE", "ReadSecondHalfEE", "ExitAT"}}},
        {"Reset", [](MirelDevice &d) { return d.Reset(); }, {{"Reset"}}},
        {"HardReset", [](MirelDevice &d) { return d.HardReset(); }, {{"EnterAT", "HardReset"}}},
        {"Abort", [](MirelDevice &d) { return d.Abort(); }, {{"ExitAT"}}},
        {"ReadMacAddress",
         [](MirelDevice &d) { return d.ReadMacAddress(); },
         {{"EnterAT", "ReadMacAddress", "ExitAT"}}},
    };
    for (const auto &device : AllModels(ImageBuilder())) {
        for (const BuilderCase &c : cases) {
            const BatchList list = c.build(*device);
            EXPECT_EQ(Names(list), c.batches) << c.name;
            // The names only prove the order; this pass checks that each command also has the
            // bytes the catalogue lists under its name.
            for (const auto &batch : Flatten(list))
                for (const CommandSet &set : batch)
                    ExpectCatalogueCommand(set, set.Name());
        }
    }
}

// Puts a different marker on the last byte of each quarter. The expected reply to a write ends
// with the last byte of its block, so a half ending at 0x7F must show 12 and a quarter ending at
// 0x3F must show 56; a wrong offset or length would show another value.
std::vector<char> WriteImage()
{
    return ImageBuilder().Pattern().At(0x3F, {0x56}).At(0x7F, {0x12}).At(0xBF, {0x78}).At(0xFF, {0x34});
}

// Covers from up to but not including from + count, so 0xC0 with 0x40 ends on byte 0xFF. The image
// must hold that many bytes, as the range is not checked.
std::string Block(const std::vector<char> &image, unsigned from, unsigned count)
{
    return ToHex(std::vector<char>(image.begin() + from, image.begin() + from + count));
}

TEST(CommandBatches, WriteInHalvesCarriesTheImage)
{
    const std::vector<char> image = WriteImage();
    auto device = MakeModel<Tq6620Device>(image);
    const auto batches = Flatten(device->WriteRadioEE(false));
    ASSERT_EQ(batches.size(), 1u);
    const auto &b = batches[0];
    ASSERT_EQ(b.size(), 4u);
    ExpectCatalogueCommand(b[0], "EnterAT");
    // Literal values are needed here: the catalogue entry of this name holds only the four header
    // bytes and a different reply length, while the built command carries the data and expects
    // three bytes back.
    ExpectCommand(b[1], "WriteFirstHalfEE", "cc c1 00 80 " + Block(image, 0x00, 0x80), "00 80 12", 3);
    ExpectCommand(b[2], "WriteSecondHalfEE", "cc c1 80 80 " + Block(image, 0x80, 0x80), "80 80 34", 3);
    ExpectCatalogueCommand(b[3], "ExitAT");
    // Four header bytes plus 0x80 data bytes make 132.
    EXPECT_EQ(b[1].CommandObj().Size(), 132u);
    EXPECT_EQ(Names(device->WriteRadioEEInHalves()), Names(device->WriteRadioEE(false)));
}

TEST(CommandBatches, WriteInQuartersCarriesTheImage)
{
    const std::vector<char> image = WriteImage();
    auto device = MakeModel<Wn318Device>(image);
    const auto batches = Flatten(device->WriteRadioEE(true));
    ASSERT_EQ(batches.size(), 1u);
    const auto &b = batches[0];
    ASSERT_EQ(b.size(), 6u);
    ExpectCatalogueCommand(b[0], "EnterAT");
    ExpectCommand(b[1], "WriteFirstQuarterEE", "cc c1 00 40 " + Block(image, 0x00, 0x40), "00 40 56", 3);
    ExpectCommand(b[2], "WriteSecondQuarterEE", "cc c1 40 40 " + Block(image, 0x40, 0x40), "40 40 12", 3);
    ExpectCommand(b[3], "WriteThirdQuarterEE", "cc c1 80 40 " + Block(image, 0x80, 0x40), "80 40 78", 3);
    ExpectCommand(b[4], "WriteFourthQuarterEE", "cc c1 c0 40 " + Block(image, 0xC0, 0x40), "c0 40 34", 3);
    ExpectCatalogueCommand(b[5], "ExitAT");
    // Indexes 1 to 4 are the writes between EnterAT and ExitAT, each with 4 + 0x40 = 68 bytes.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(b[i].CommandObj().Size(), 68u);
}

TEST(CommandBatches, WriteFirstQuarterOnly)
{
    const std::vector<char> image = WriteImage();
    auto device = MakeModel<Hj5530Device>(image);
    const auto batches = Flatten(device->WriteFirstQuarterRadio());
    ASSERT_EQ(batches.size(), 1u);
    // EnterAT, one write and ExitAT; a fourth command would mean that more than the first quarter
    // is written.
    ASSERT_EQ(batches[0].size(), 3u);
    ExpectCommand(batches[0][1], "WriteFirstQuarterEE", "cc c1 00 40 " + Block(image, 0, 0x40), "00 40 56", 3);
    EXPECT_EQ(batches[0][2].Name(), "ExitAT");
}

TEST(CommandBatches, LoopbackEchoesTheFirst32Bytes)
{
    const std::vector<char> image = WriteImage();
    auto device = MakeModel<Tq6680Device>(image);
    const auto batches = Flatten(device->Loopback());
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].size(), 1u);
    // The block is sent bare, with no header and no EnterAT or ExitAT around it, and the same 32
    // bytes must come back.
    ExpectCommand(batches[0][0], "Loopback", Block(image, 0, 32), Block(image, 0, 32), 32);
}

// A batch must hold its own copy of the image bytes, taken when it is built, since the device may
// be edited before the batch is sent.
TEST(CommandBatches, BatchesDoNotFollowLaterEdits)
{
    auto device = MakeModel<Tq6620Device>(WriteImage());
    const BatchList before = device->WriteRadioEE(false);
    device->RfChannel(0x01);
    device->Mode(false);
    const auto first = Flatten(before);
    const auto second = Flatten(device->WriteRadioEE(false));
    // Command 1 is the first half; its data starts after 4 header bytes, so image byte 0x40, which
    // RfChannel sets, is at index 68.
    EXPECT_EQ(first[0][1].CommandObj().Data()[4 + 0x40], WriteImage()[0x40]);
    EXPECT_EQ(second[0][1].CommandObj().Data()[4 + 0x40], 0x01);
}

// An incomplete or unidentified image never turns into a partial write.
TEST(CommandBatches, IncompleteImagesWriteNothing)
{
    LogCapture log;
    // The sizes are none, one byte short of a quarter, a quarter, a half and one byte short of the
    // full 0x100.
    for (size_t size : {0u, 0x3Fu, 0x40u, 0x80u, 0xFFu}) {
        auto device = MakeModel<Tq6620Device>(ImageBuilder("6620TQ0200R0101", size));
        for (bool quarters : {false, true})
            EXPECT_EQ(Names(device->WriteRadioEE(quarters)),
                      (std::vector<std::vector<std::string>>{{"EnterAT", "ExitAT"}}))
                << size;
        const auto loop = Flatten(device->Loopback());
        // Unlike the writes, Loopback sends what there is: nothing for size 0, and 32 bytes for
        // the other sizes, the smallest of which is 63.
        EXPECT_EQ(loop[0][0].CommandObj().Size(), std::min<size_t>(size, 32u));
    }
    EXPECT_TRUE(LogHas(log, "nothing written"));

    // Here the image is complete, so it is the missing identity alone that must hold back the
    // write.
    auto unidentified = MakeModel<Tq6620Device>(WriteImage());
    unidentified->ResetIdentity();
    EXPECT_EQ(Names(unidentified->WriteRadioEE(false)), (std::vector<std::vector<std::string>>{{"EnterAT", "ExitAT"}}));
    // The first quarter is complete in a 0x40-byte image.
    auto quarter = MakeModel<Tq6620Device>(ImageBuilder("", 0x40));
    // Three commands mean the write is present between EnterAT and ExitAT; a refused write would
    // leave two.
    EXPECT_EQ(Flatten(quarter->WriteFirstQuarterRadio())[0].size(), 3u);
}

} // namespace
