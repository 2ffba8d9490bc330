// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceImageHelper.h"

#include "Hj5530Device.h"
#include "Tq6620Device.h"
#include "Tq6680Device.h"
#include "Wn318Device.h"

#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

namespace {

// Checks how a radio memory image becomes a device object and how each model then reads and writes
// its own bytes. ImageBuilder makes the images, the factory or MakeDevice picks the class, and the
// tests probe the result through its getters, its raw memory and, for baud rates, the log. Where a
// setter or an import must leave the rest alone, the memory before and after is compared byte by
// byte. The factory returns a raw pointer, so a test that keeps the device puts it in a
// unique_ptr.
std::string ClassOf(const Device *device)
{
    if (!device)
        return "null";
    // A cast also matches classes derived from the one named, so the first name that fits is the
    // answer.
    if (dynamic_cast<const Tq6620Device *>(device))
        return "Tq6620Device";
    if (dynamic_cast<const Tq6680Device *>(device))
        return "Tq6680Device";
    if (dynamic_cast<const Hj5530Device *>(device))
        return "Hj5530Device";
    if (dynamic_cast<const Wn318Device *>(device))
        return "Wn318Device";
    // A device of some further class gets a text of its own, so it can't be mistaken for a refused
    // image.
    return "other";
}

TEST(DeviceFactory, RecognisesTheNinePartNumbersFromAnImage)
{
    // Four-digit part numbers are stored with the digits first, so "6620TQ" has to be turned round
    // to reach the factory name TQ6620. WN318 and PK318 are stored just as they are named.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"6620TQ", "Tq6620Device"},
        {"6620PK", "Tq6620Device"},
        {"6680TQ", "Tq6680Device"},
        {"6680PK", "Tq6680Device"},
        {"5530HJ", "Hj5530Device"},
        {"7750HJ", "Wn318Device"},
        {"7750PK", "Wn318Device"},
        {"WN318", "Wn318Device"},
        {"PK318", "Wn318Device"},
        // The factory key is case-sensitive even though the 318 test is not.
        {"6620tq", "null"},
        {"6620Tq", "null"},
        {"wn318", "null"},
        {"pk318", "null"},
        {"7750hj", "null"},
        {"1234XX", "null"},
        {"6620TX", "null"},
        {"", "null"},
    };
    for (const auto &c : cases) {
        const std::vector<char> image = ImageBuilder(c.first).At(0x40, {0x22});
        std::unique_ptr<Device> device(DeviceFactory::Get().CreateDevice(image));
        EXPECT_EQ(ClassOf(device.get()), c.second) << c.first;
        // Rows that expect null end here, because the checks below go through the pointer.
        if (!device)
            continue;
        // Identified and ready: parameters are readable, the image is the one given.
        EXPECT_EQ(device->Memory(), image);
        EXPECT_EQ(device->RfChannel(), 0x22u);
        // The cached identity is filled without a call to Identity() in this test, so creating the
        // device has already worked it out.
        EXPECT_FALSE(device->CachedIdentity().empty());
        EXPECT_EQ(device->Type(), Device::DeviceType::dtMirel);
        // The image carries no port settings, so the device still has those of a default-made
        // SerialSettings.
        EXPECT_EQ(device->SerialSets(), SerialSettings());
    }
}

TEST(DeviceFactory, TooShortImagesGiveNothing)
{
    // The part number starts at 0x90, which is 144, and its six characters end at 149. An image of
    // 154 bytes therefore holds it whole and is still refused: length alone decides, and 155 is
    // the smallest size accepted.
    for (size_t size : {0u, 1u, 0x90u, 154u})
        EXPECT_EQ(DeviceFactory::Get().CreateDevice(ImageBuilder("6620TQ", size).Image()), nullptr) << size;
    std::unique_ptr<Device> device(DeviceFactory::Get().CreateDevice(ImageBuilder("6620TQ", 155).Image()));
    EXPECT_EQ(ClassOf(device.get()), "Tq6620Device");
}

TEST(DeviceFactory, RecognizeByName)
{
    DeviceFactory &factory = DeviceFactory::Get();
    for (const char *name : {"WN318", "PK318", "PK7750", "HJ7750", "HJ5530", "TQ6620", "PK6620", "TQ6680", "PK6680"})
        EXPECT_TRUE(factory.RecognizeDevice(name)) << name;
    // Names must match to the letter: a trailing blank or a change of case is enough to be
    // unknown.
    for (const char *name : {"tq6620", "Tq6620", "TQ6620 ", "", "XX0000", "Not Set"})
        EXPECT_FALSE(factory.RecognizeDevice(name)) << name;
    // An unknown name gives null by itself, before a prototype could matter.
    EXPECT_EQ(factory.CreateDevice("tq6620", nullptr), nullptr);

    std::ostringstream os;
    os << factory;
    // The whole text is compared, in name order, so a further name registered with this factory
    // would make the check fail.
    EXPECT_EQ(os.str(), "DeviceFactory: Registered types\n    HJ5530\n    HJ7750\n    PK318\n    PK6620\n"
                        "    PK6680\n    PK7750\n    TQ6620\n    TQ6680\n    WN318\n");
}

TEST(DeviceFactory, CreateFromPrototypeTakesItsStateAndOwnCatalogue)
{
    // The query engine's probe is a Wn318Device holding the image read off the air.
    auto probe = MakeModel<Wn318Device>(ImageBuilder("6620TQ0200R0101").At(0x40, {0x07}));
    // Settings other than the default ones show below that they came from the probe.
    probe->SerialSets(SerialSettings("ttyUSB1", 9600));
    // The name decides the class and the probe only supplies the state, so a Wn318Device can be
    // the source of a Tq6620Device.
    std::unique_ptr<Device> device(DeviceFactory::Get().CreateDevice("TQ6620", probe.get()));
    ASSERT_EQ(ClassOf(device.get()), "Tq6620Device");
    EXPECT_EQ(device->Memory(), probe->Memory());
    // The stored text 6620TQ0200R0101 is cut into 6620TQ, 0200, R01 and 01; the first part is
    // turned round and the parts are joined with dashes.
    EXPECT_EQ(device->CachedIdentity(), "TQ6620-0200-R01-01");
    // The part number ends in 01, for which ChannelNumbering expects an offset of 16 on this
    // model. The channel still reads 7, so RfChannel() gives the stored byte without the offset.
    EXPECT_EQ(device->RfChannel(), 7u);
    EXPECT_EQ(device->SerialSets(), SerialSettings("ttyUSB1", 9600));
    EXPECT_EQ(device->CommandDefinitions().size(), 13);
    // The list has eight entries although BaudMap() of the same class has ten, as ModelCopy
    // checks. The two can't stand in for each other.
    EXPECT_EQ(device->BaudList().size(), 8u);

    // With no prototype the memory stays empty, but the command catalogue is complete, as it
    // belongs to the class and not to the image.
    std::unique_ptr<Device> fresh(Hj5530Device::Create(nullptr));
    EXPECT_TRUE(fresh->Memory().empty());
    EXPECT_EQ(fresh->CommandDefinitions().size(), 13);
}

// A creator that yields no device, so that a name can be registered while creation from it still
// gives null.
Device *MakeNothing(const Device *)
{
    return nullptr;
}

TEST(DeviceFactory, RegisterReplacesACreator)
{
    DeviceFactory &factory = DeviceFactory::Get();
    factory.Register("ZZ9999", &MakeNothing);
    // Recognition looks at the name alone; it holds even though the creator behind it makes
    // nothing.
    EXPECT_TRUE(factory.RecognizeDevice("ZZ9999"));
    EXPECT_EQ(factory.CreateDevice(ImageBuilder("9999ZZ").Image()), nullptr);
    // Registering the same name again replaces the creator. Were the first one kept, the same
    // image would still give null below.
    factory.Register("ZZ9999", &Tq6620Device::Create);
    std::unique_ptr<Device> device(factory.CreateDevice(ImageBuilder("9999ZZ").Image()));
    EXPECT_EQ(ClassOf(device.get()), "Tq6620Device");
}

struct BaudCase
{
    const char *family;
    // Passed to the setter and, for an accepted rate, expected back from the getter unchanged.
    const char *text;
    // The starting value "33 33" doubles as the mark of a refused text.
    const char *code; // bytes at 0x42 afterwards
    int timing;       // byte at 0x58 afterwards
    int serialBaud;   // baud of the serial settings afterwards
};

// 0x42 starts as 33 33 and 0x58 as 0x77, the serial settings at 4800.
TEST(ModelBaudRate, SettersWriteCodesTimingAndSettings)
{
    // In the TQ and PK6680 rows that are accepted, the first code byte is 256 minus 230400 / baud:
    // 9600 gives 256 - 24 = 0xe8. The 5530 and 318 series use small ascending codes instead, 0x00
    // for 1200 up to 0x0a for 230400. From 9600 down, a written timing byte is 38400 / baud + 1,
    // so 1200 gives 33, or 0x21.
    const std::vector<BaudCase> cases = {
        {"6620TQ", "115200", "fe 00", 0x02, 115200},
        {"6620TQ", "57600", "fc 00", 0x02, 57600},
        {"6620TQ", "38400", "fa 00", 0x02, 38400},
        {"6620TQ", "28800", "f8 00", 0x02, 28800},
        {"6620TQ", "19200", "f4 00", 0x03, 19200},
        {"6620TQ", "14400", "f0 00", 0x04, 14400},
        {"6620TQ", "9600", "e8 00", 0x05, 9600},
        {"6620TQ", "4800", "d0 00", 0x09, 4800},
        {"6620TQ", "2400", "a0 00", 0x11, 2400},
        {"6620TQ", "1200", "40 00", 0x21, 1200},
        {"6680TQ", "9600", "e8 00", 0x05, 9600},
        {"6680PK", "1200", "40 00", 0x21, 1200},
        {"5530HJ", "230400", "0a 00", 0x02, 230400},
        {"5530HJ", "115200", "09 00", 0x02, 115200},
        {"5530HJ", "28800", "06 00", 0x02, 28800},
        {"5530HJ", "14400", "04 00", 0x04, 14400},
        {"5530HJ", "9600", "03 00", 0x05, 9600},
        {"5530HJ", "1200", "00 00", 0x21, 1200},
        // The 318 series leaves the timing byte alone.
        {"WN318", "9600", "03 00", 0x77, 9600},
        {"WN318", "230400", "0a 00", 0x77, 230400},
        {"7750HJ", "57600", "08 00", 0x77, 57600},
        {"PK318", "2400", "01 00", 0x77, 2400},
        // Unacceptable texts change nothing.
        {"6620TQ", "230400", "33 33", 0x77, 4800},
        {"6680TQ", "230400", "33 33", 0x77, 4800},
        {"5530HJ", "9601", "33 33", 0x77, 4800},
        {"WN318", "", "33 33", 0x77, 4800},
        {"6620TQ", "Select Baud Rate of End Device", "33 33", 0x77, 4800},
    };
    for (const BaudCase &c : cases) {
        // No accepted rate in the table leads to 0x33 0x33 or 0x77, so a byte that was not written
        // can be told from one that was.
        const std::vector<char> image = ImageBuilder(c.family).Hex(0x42, "33 33").At(0x58, {0x77});
        auto device = MakeDevice(image);
        ASSERT_TRUE(device) << c.family;
        // Data bits, parity, stop bits and flow control all get unusual values, so a setter that
        // rebuilt the settings from defaults instead of changing the baud alone would be noticed.
        device->SerialSets(SerialSettings("ttyS9", 4800, QSerialPort::Data7, QSerialPort::MarkParity,
                                          QSerialPort::TwoStop, QSerialPort::HardwareControl));
        // The capture has to exist before the setter runs, or the refusal would be logged too
        // early to be found.
        LogCapture log;
        device->BaudRate(c.text);
        const std::string what = std::string(c.family) + " " + c.text;
        EXPECT_EQ(ToHex(std::vector<char>(device->Memory().begin() + 0x42, device->Memory().begin() + 0x44)), c.code)
            << what;
        // The cast matters for bytes from 0x80 up: where char is signed they would compare as
        // negative numbers.
        EXPECT_EQ(static_cast<unsigned char>(device->Memory()[0x58]), c.timing) << what;
        EXPECT_EQ(device->SerialSets(),
                  SerialSettings("ttyS9", c.serialBaud, QSerialPort::Data7, QSerialPort::MarkParity,
                                 QSerialPort::TwoStop, QSerialPort::HardwareControl))
            << what;
        const std::vector<std::pair<unsigned, unsigned char>> changes = Changes(image, device->Memory());
        // The address check covers what the two byte checks above can't see, a stray write
        // elsewhere in the image.
        for (const auto &change : changes)
            EXPECT_TRUE(change.first == 0x42 || change.first == 0x43 || change.first == 0x58) << what;
        // The expected message is the same text for each family, and only the refused rate in
        // front varies.
        if (std::string(c.code) == "33 33")
            EXPECT_TRUE(LogHas(log, std::string(c.text) + " is not an acceptable baud rate for an TQ6680")) << what;
        else
            EXPECT_EQ(device->BaudRate(), c.text) << what;
    }
}

TEST(ModelBaudRate, GetterFindsOnlyKnownCodes)
{
    // The same bytes mean different things per model: "09 00" is 115200 on the 5530 and unknown on
    // the 6620, and "fe 00" is unknown on the 5530. Both bytes count, since "e8 01" is not taken
    // for "e8 00".
    const std::vector<std::tuple<const char *, const char *, std::string>> cases = {
        {"6620TQ", "e8 00", "9600"},   {"6620TQ", "09 00", ""},     {"6620TQ", "e8 01", ""},
        {"5530HJ", "09 00", "115200"}, {"5530HJ", "fe 00", ""},     {"WN318", "0a 00", "230400"},
        {"WN318", "ff ff", ""},        {"6680PK", "40 00", "1200"},
    };
    for (const auto &c : cases) {
        auto device = MakeDevice(ImageBuilder(std::get<0>(c)).Hex(0x42, std::get<1>(c)));
        EXPECT_EQ(device->BaudRate(), std::get<2>(c)) << std::get<0>(c) << " " << std::get<1>(c);
    }
}

TEST(ModelDifferences, ChannelNumbering)
{
    // The text goes to 0x9D, thirteen characters after the start of the part number, so it fills
    // the last two places of a full fifteen-character one. Codes "07" and "10" both give 16 and 16
    // on the 6620, and "02" differs between PK6620 and TQ6680.
    const std::vector<std::tuple<const char *, const char *, unsigned, unsigned>> cases = {
        {"6620TQ", "00", 0, 16},  {"6620TQ", "01", 16, 32}, {"6620PK", "02", 48, 8},
        {"6620TQ", "07", 16, 16}, {"6620TQ", "10", 16, 16}, {"6680TQ", "02", 16, 32},
        {"5530HJ", "00", 16, 32}, {"WN318", "02", 0, 43},   {"7750PK", "01", 0, 43},
    };
    for (const auto &c : cases) {
        auto device = MakeDevice(ImageBuilder(std::get<0>(c)).Text(0x9D, std::get<1>(c)));
        EXPECT_EQ(device->RfChannelOffset(), std::get<2>(c)) << std::get<0>(c) << " " << std::get<1>(c);
        EXPECT_EQ(device->RfChannelRange(), std::get<3>(c)) << std::get<0>(c) << " " << std::get<1>(c);
    }
}

TEST(ModelDifferences, BroadcastParityModeAndModemFlags)
{
    struct Case
    {
        const char *family;
        unsigned broadcastAddress;
        unsigned char broadcastMask;
        unsigned parityAddress;
        unsigned char parityOn; // value after ParityMode(true) from 0x00
    };
    const std::vector<Case> cases = {
        {"6620TQ", 0x45, 0x02, 0x6F, 0xE3},
        {"6680TQ", 0xC1, 0x80, 0x6F, 0xE3},
        {"5530HJ", 0xC1, 0x80, 0x57, 0x02},
        {"WN318", 0xC1, 0x80, 0x57, 0x02},
    };
    for (const Case &c : cases) {
        const std::vector<char> image = ImageBuilder(c.family).Pattern();
        // Pattern() must come before At(), since it would overwrite the two zeroed bytes. Starting
        // them at 0x00 makes the value after a setter equal to the bits it set.
        auto device =
            MakeDevice(ImageBuilder(c.family).Pattern().At(c.broadcastAddress, {0x00}).At(c.parityAddress, {0x00}));
        const std::vector<char> before = device->Memory();
        device->Broadcast(true);
        EXPECT_TRUE(device->Broadcast()) << c.family;
        // Exactly one address may differ, with just the mask in it: for the 6620 that is 0x02 at
        // 0x45.
        EXPECT_EQ(Changes(before, device->Memory()),
                  (std::vector<std::pair<unsigned, unsigned char>>{{c.broadcastAddress, c.broadcastMask}}))
            << c.family;
        // Switching off has to bring back the whole image; the parity check below relies on this,
        // as it compares with the same starting copy.
        device->Broadcast(false);
        EXPECT_EQ(device->Memory(), before);

        device->ParityMode(true);
        EXPECT_TRUE(device->ParityMode()) << c.family;
        EXPECT_EQ(Changes(before, device->Memory()),
                  (std::vector<std::pair<unsigned, unsigned char>>{{c.parityAddress, c.parityOn}}))
            << c.family;
    }

    // A peer radio is never a client, whatever 0x41 holds; its setter still writes.
    auto peer = MakeDevice(ImageBuilder("6680TQ").At(0x41, {0x02}));
    // On the client and server models 0x02 at this address stands for a client, as ModelExport
    // shows.
    EXPECT_FALSE(peer->Mode());
    peer->Mode(true);
    EXPECT_EQ(peer->Memory()[0x41], 0x02);
    EXPECT_FALSE(peer->Mode());

    // HJ5530 and the 318 series have no modem mode, yet the setter writes 0x6E.
    for (const char *family : {"5530HJ", "WN318"}) {
        // The value 0xE3 reads as modem mode on the 6620, checked at the end of this test, so the
        // false here comes from the model and not from the byte.
        auto device = MakeDevice(ImageBuilder(family).At(0x6E, {0xE3}));
        EXPECT_FALSE(device->ModemMode()) << family;
        device->ModemMode(false);
        EXPECT_EQ(static_cast<unsigned char>(device->Memory()[0x6E]), 0xFF) << family;
    }
    EXPECT_TRUE(MakeDevice(ImageBuilder("6620TQ").At(0x6E, {0xE3}))->ModemMode());
}

const std::vector<char> kOldDest = FromHex("01 01 01 01 01 01");
const std::vector<char> kNewDest = FromHex("0a 0b 0c 0d 0e 0f");

// The values differ from what the test images hold, the identity and MAC included, so both an
// import that skips an item and one that takes too much can be seen.
ParametersList ImportList()
{
    return ParametersList("9600", "ignored", FromHex("ff ff ff ff ff ff"), 0x33, 0x21, true, ParametersList::roleServer,
                          true, true, kNewDest, 7);
}

TEST(ModelImport, ListsByModel)
{
    struct Case
    {
        const char *family;
        // False for the 6680 alone: as a peer it keeps its destination address and its byte at
        // 0x41.
        bool writesDestinationAndRole;
        bool parity;
    };
    for (const Case &c : std::vector<Case>{
             {"6620TQ", true, true}, {"6680TQ", false, true}, {"5530HJ", true, true}, {"WN318", true, true}}) {
        const std::vector<char> image =
            ImageBuilder(c.family).Hex(0x70, "01 01 01 01 01 01").At(0x41, {0x02}).At(0x40, {0x10}).At(0x76, {0x01});
        auto device = MakeDevice(image);
        EXPECT_TRUE(device->Import(ImportList()));
        EXPECT_NE(device->BaudRate(), "") << c.family;
        // This check carries the weight for the rate. A code of "00 00" already reads as 1200 on
        // the 5530, so a non-empty rate alone would not show that the import wrote one.
        EXPECT_EQ(device->SerialSets().Baud(), 9600) << c.family;
        EXPECT_TRUE(device->AutoDestination()) << c.family;
        EXPECT_TRUE(device->Broadcast()) << c.family;
        EXPECT_EQ(device->RfChannel(), 0x21u) << c.family;
        EXPECT_EQ(device->SystemId(), 0x33u) << c.family;
        EXPECT_EQ(device->ParityMode(), c.parity) << c.family;
        EXPECT_EQ(device->DestinationAddress(), c.writesDestinationAndRole ? kNewDest : kOldDest) << c.family;
        // The list says server, which is stored as 0x01; the peer still has the 0x02 it started
        // with.
        EXPECT_EQ(static_cast<unsigned char>(device->Memory()[0x41]), c.writesDestinationAndRole ? 0x01 : 0x02)
            << c.family;
        // Identity and MAC are never imported.
        EXPECT_EQ(ToHex(device->MacAddress()), "00 1a 2b 3c 4d 5e");
        // Compares the fifteen bytes from 0x90 to 0x9E, the full length of a part number.
        EXPECT_EQ(std::vector<char>(device->Memory().begin() + 0x90, device->Memory().begin() + 0x9F),
                  std::vector<char>(image.begin() + 0x90, image.begin() + 0x9F));
    }
    // Starts as a server, so a true Mode() afterwards can only come from the imported role.
    auto client = MakeDevice(ImageBuilder("6620TQ").At(0x41, {0x01}));
    ParametersList list = ImportList();
    list.role.value = ParametersList::roleClient;
    client->Import(list);
    EXPECT_TRUE(client->Mode());
}

// A list taken from a radio and given back with one item changed changes that item only:
// every model, with its parity mode on and off.
struct UnnamedStaysRow
{
    const char *family;
    bool parity;
};

class ModelImportChangesOnlyWhatIsNamed : public ::testing::TestWithParam<UnnamedStaysRow>
{};

TEST_P(ModelImportChangesOnlyWhatIsNamed, ParityAndTheRestStayAsTheRadioHasThem)
{
    const UnnamedStaysRow row = GetParam();
    auto device = MakeDevice(
        ImageBuilder(row.family).Hex(0x70, "01 01 01 01 01 01").At(0x40, {0x12}).At(0x41, {0x01}).At(0x76, {0x05}));
    // The setters prepare the image rather than raw bytes, so the rate code and, where the model
    // has one, the timing byte fit together before the copy is taken.
    device->BaudRate("57600");
    device->ParityMode(row.parity);
    const std::vector<char> before = device->Memory();

    ASSERT_TRUE(device->Import(device->Export()));
    EXPECT_EQ(ToHex(device->Memory()), ToHex(before)) << "an unchanged list changed the image";

    ParametersList list = device->Export();
    list.baudRate.value = "9600";
    ASSERT_TRUE(device->Import(list));
    EXPECT_EQ(device->ParityMode(), row.parity);
    EXPECT_EQ(device->BaudRate(), "9600");
    // The setter on a second device says what the import may change. On the 6620 going from 57600
    // to 9600 turns "fc 00" into "e8 00" and the timing byte from 0x02 into 0x05, and the rest
    // must match too.
    auto expected = MakeDevice(before);
    expected->BaudRate("9600");
    EXPECT_EQ(ToHex(device->Memory()), ToHex(expected->Memory()));

    // Exported afresh, so the list already holds 9600 and the parity mode is again the one
    // difference.
    list = device->Export();
    list.parity.value = !row.parity;
    ASSERT_TRUE(device->Import(list));
    EXPECT_EQ(device->ParityMode(), !row.parity);
    EXPECT_EQ(device->BaudRate(), "9600");
}

INSTANTIATE_TEST_SUITE_P(Models, ModelImportChangesOnlyWhatIsNamed,
                         ::testing::Values(UnnamedStaysRow{"6620TQ", false}, UnnamedStaysRow{"6620TQ", true},
                                           UnnamedStaysRow{"6680TQ", false}, UnnamedStaysRow{"6680TQ", true},
                                           UnnamedStaysRow{"5530HJ", false}, UnnamedStaysRow{"5530HJ", true},
                                           UnnamedStaysRow{"WN318", false}, UnnamedStaysRow{"WN318", true}),
                         [](const ::testing::TestParamInfo<UnnamedStaysRow> &info) {
                             // GoogleTest needs a unique name of letters, digits and underscores
                             // for each row, and the family alone occurs twice.
                             return std::string(info.param.family) + (info.param.parity ? "Parity" : "NoParity");
                         });

TEST(ModelExport, RoleAndValues)
{
    // The byte at 0x41 decides between server (0x01) and client (0x02), except on the 6680 models,
    // which export as peers with either value.
    const std::vector<std::tuple<const char *, unsigned char, int>> cases = {
        {"6620TQ", 0x01, ParametersList::roleServer}, {"6620TQ", 0x02, ParametersList::roleClient},
        {"6680TQ", 0x01, ParametersList::rolePeer},   {"6680PK", 0x02, ParametersList::rolePeer},
        {"5530HJ", 0x01, ParametersList::roleServer}, {"WN318", 0x02, ParametersList::roleClient},
    };
    for (const auto &c : cases) {
        auto device = MakeDevice(ImageBuilder(std::get<0>(c))
                                     .At(0x41, {std::get<1>(c)})
                                     .At(0x40, {0x12})
                                     .At(0x76, {0x34})
                                     .At(0x56, {0x10})
                                     .Hex(0x70, "0a 0b 0c 0d 0e 0f"));
        const ParametersList list = device->Export();
        EXPECT_EQ(list.role.value, std::get<2>(c)) << std::get<0>(c);
        EXPECT_EQ(list.identity.value, device->Identity());
        EXPECT_EQ(ToHex(list.macAddress.value), "00 1a 2b 3c 4d 5e");
        EXPECT_EQ(list.systemId.value, 0x34u);
        EXPECT_EQ(list.rfChannel.value, 0x12u);
        // Comes from the 0x10 written at 0x56 above.
        EXPECT_TRUE(list.autoDestination.value);
        EXPECT_EQ(list.destinationAddress.value, kNewDest);
        EXPECT_EQ(list.spare.value, 0);
        EXPECT_TRUE(list.baudRate.editable && list.baudRate.shown && list.baudRate.toRadio);
    }
}

TEST(ModelPrint, HeadersAndCatalogue)
{
    Tq6620Device tq6620(__FILE__, __LINE__);
    Tq6680Device tq6680(__FILE__, __LINE__);
    Hj5530Device hj5530(__FILE__, __LINE__);
    Wn318Device wn318(__FILE__, __LINE__);
    std::ostringstream a, b, c, d;
    a << tq6620;
    b << tq6680;
    c << hj5530;
    d << wn318;
    // A search with rfind from position 0 can only match at the very start, so this tests the
    // prefix without scanning the text.
    EXPECT_EQ(a.str().rfind("Tq6620 Device: \nCommandSet EnterAT:", 0), 0u) << a.str();
    EXPECT_EQ(c.str().rfind("Hj5530 Device: \nCommandSet EnterAT:", 0), 0u);
    // The address is printed through a stream of its own, because the form of a printed pointer
    // depends on the platform.
    std::ostringstream address;
    address << static_cast<const void *>(&tq6680);
    EXPECT_EQ(b.str().rfind("Tq6680 Device: (" + address.str() + ")\n", 0), 0u);
    EXPECT_EQ(d.str().rfind("Wn318 Device: (", 0), 0u);
    // Entries in name order, the last one "WriteSecondHalfEE".
    EXPECT_LT(a.str().find("CommandSet ExitAT"), a.str().find("CommandSet HardReset"));
    EXPECT_NE(a.str().find("CommandSet WriteSecondHalfEE"), std::string::npos);
}

TEST(ModelCopy, CopiesKeepStateAndBaudMap)
{
    // Code "05 00" is 19200 in the numbering of this series.
    auto original = MakeModel<Wn318Device>(ImageBuilder("WN318").Hex(0x42, "05 00"));
    Wn318Device copy(*original);
    EXPECT_EQ(copy.Memory(), original->Memory());
    EXPECT_EQ(copy.BaudRate(), "19200");
    EXPECT_EQ(copy.BaudMap(), original->BaudMap());
    // Begins without an image, so the rate read after the assignment must have come across with
    // the memory.
    Hj5530Device assigned(__FILE__, __LINE__);
    auto hj = MakeModel<Hj5530Device>(ImageBuilder("5530HJ").Hex(0x42, "0a 00"));
    assigned = *hj;
    EXPECT_EQ(assigned.BaudRate(), "230400");
    EXPECT_EQ(assigned.BaudMap().size(), 11u);
    // One entry fewer than the 5530, in line with the 6620 refusing 230400 in the baud rate test.
    EXPECT_EQ(Tq6620Device(__FILE__, __LINE__).BaudMap().size(), 10u);
}

// The model as every text names it for people, for the nine part numbers: the Mirel part
// of the model class, never the digits the image stores, never the boxed variant's maker.
struct ModelNameCase
{
    const char *part; // as the image stores it at 0x90
    const char *family;
    const char *model;
    const char *name;
};

// GoogleTest finds this by overload and prints the family in failures instead of the raw bytes of
// the struct.
void PrintTo(const ModelNameCase &c, std::ostream *os)
{
    *os << c.family;
}

class ModelNameTest : public ::testing::TestWithParam<ModelNameCase>
{};

TEST_P(ModelNameTest, NamesTheMirelModel)
{
    const ModelNameCase &c = GetParam();
    std::unique_ptr<Device> device(DeviceFactory::Get().CreateDevice(ImageBuilder(c.part).Image()));
    // The factory returns the base type, while the names are asked of MirelDevice. The pointer is
    // borrowed; the unique_ptr above still owns the object.
    auto *mirel = dynamic_cast<MirelDevice *>(device.get());
    ASSERT_NE(mirel, nullptr);
    EXPECT_EQ(mirel->Family(), c.family);
    EXPECT_EQ(mirel->Model(), c.model);
    EXPECT_EQ(mirel->ModelName(), c.name);
    // The static form needs only the model digits, so both TQ6620 and PK6620, whose model is 6620,
    // come out as TQ6620.
    EXPECT_EQ(MirelDevice::ModelName(c.model), c.name);
}

INSTANTIATE_TEST_SUITE_P(PartNumbers, ModelNameTest,
                         ::testing::Values(ModelNameCase{"6620TQ0200R0101", "TQ6620", "6620", "TQ6620"},
                                           ModelNameCase{"6620PK0200R0101", "PK6620", "6620", "TQ6620"},
                                           ModelNameCase{"6680TQ0200R0101", "TQ6680", "6680", "TQ6680"},
                                           ModelNameCase{"6680PK0200R0101", "PK6680", "6680", "TQ6680"},
                                           ModelNameCase{"5530HJ2400C0301", "HJ5530", "5530", "HJ5530"},
                                           ModelNameCase{"WN318240001", "WN318", "318", "WN318"},
                                           ModelNameCase{"PK318240002", "PK318", "318", "WN318"},
                                           ModelNameCase{"7750HJ3300D0101", "HJ7750", "7750", "HJ7750"},
                                           ModelNameCase{"7750PK3300E0101", "PK7750", "7750", "HJ7750"}),
                         [](const ::testing::TestParamInfo<ModelNameCase> &info) {
                             return std::string(info.param.family);
                         });

TEST(ModelName, UnknownModelTextsAreGivenBackAsTheyAre)
{
    // Only an exact model text is translated: one digit too many or a name already carrying
    // letters comes back unchanged.
    for (const char *text : {"", "1234", "Not Set", "66200", "tq6620"})
        EXPECT_EQ(MirelDevice::ModelName(text), text) << text;
}

} // namespace
