// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceImageHelper.h"

#include "Hj5530Device.h"
#include "Tq6620Device.h"
#include "Tq6680Device.h"
#include "Wn318Device.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <thread>

namespace {

using ChangeList = std::vector<std::pair<unsigned, unsigned char>>;

// Known values at the bytes the bit setters share, so other bits can be checked.
std::vector<char> BaseImage()
{
    // The later At calls overwrite what Pattern put at these offsets. 0x81 at 0x45 leaves bits 6
    // and 1 clear, so switching on encryption (0xC1) or broadcast (0x83) shows as one added bit.
    // 0x06 at 0x56 starts with bits 1 and 2 set, so the duplex and RTS cases can clear one and
    // prove the other survives.
    return ImageBuilder().Pattern().At(0x45, {0x81}).At(0x56, {0x06}).At(0x6E, {0x00}).At(0x6F, {0x00});
}

// One setter call with the exact difference it may make to the memory image. An empty change list
// means the call must leave the image as it was, either because the value was already there or
// because the input was refused.
struct SetterCase
{
    const char *name;
    std::function<void(MirelDevice &)> set;
    ChangeList changes;
    // Null skips the log check. The cases for arguments of the wrong length fill it, since there
    // the message is the visible sign of the refusal.
    const char *logText = nullptr;
};

class SetterTest : public ::testing::TestWithParam<SetterCase>
{};

// Compares the whole image before and after one setter call, so a stray write at an unrelated
// offset fails the case as surely as a wrong value does. A new case must write a value that
// differs from the one in BaseImage, or the change will not appear in the list.
TEST_P(SetterTest, WritesOnlyItsOwnBytes)
{
    const SetterCase &c = GetParam();
    auto device = MakeModel<Tq6620Device>(BaseImage());
    // This has to be a copy taken before the setter runs; a reference to the live memory would
    // change along with it and hide the difference.
    const std::vector<char> before = device->Memory();
    // Must exist before the setter is called, so that a message logged during the call is
    // captured.
    LogCapture log;
    c.set(*device);
    EXPECT_EQ(Changes(before, device->Memory()), c.changes) << c.name;
    // Checks the length separately, so a setter that grows or cuts the image is caught as well.
    EXPECT_EQ(device->Memory().size(), before.size());
    if (c.logText) {
        EXPECT_TRUE(LogHas(log, c.logText)) << c.name;
    }
}

// Seven and six bytes long, the exact lengths the key and address setters accept. Each also serves
// as the wrong length for the other setter, so changing either length alters the rejection cases
// too.
const std::vector<char> kKey = FromHex("01 02 03 04 05 06 07");
const std::vector<char> kDest = FromHex("a1 a2 a3 a4 a5 a6");

// Arguments wider than a byte keep their low eight bits: channel 0x1FE is stored as 0xFE and
// system id 0x155 as 0x55. Flags at 0x45 and 0x56 are merged into the byte: 0x06 with bit 4 added
// gives 0x16, and with bit 2 cleared gives 0x02. Modem and parity mode instead replace their whole
// byte, with 0xE3 for on and, for modem mode, 0xFF for off. An address or key of the wrong length
// writes nothing, not even the bytes that would fit.
INSTANTIATE_TEST_SUITE_P(
    MemoryMap, SetterTest,
    ::testing::Values(
        SetterCase{"RfChannel", [](MirelDevice &d) { d.RfChannel(0x2A); }, {{0x40, 0x2A}}},
        SetterCase{"RfChannel low 8 bits", [](MirelDevice &d) { d.RfChannel(0x1FE); }, {{0x40, 0xFE}}},
        SetterCase{"Mode server", [](MirelDevice &d) { d.Mode(false); }, {{0x41, 0x01}}},
        SetterCase{"Mode client", [](MirelDevice &d) { d.Mode(true); }, {{0x41, 0x02}}},
        SetterCase{"DataEncryptionEnable", [](MirelDevice &d) { d.DataEncryptionEnable(true); }, {{0x45, 0xC1}}},
        SetterCase{"TransmitRetries", [](MirelDevice &d) { d.TransmitRetries(0x1F3); }, {{0x4C, 0xF3}}},
        SetterCase{"BroadcastAttempts", [](MirelDevice &d) { d.BroadcastAttempts(3); }, {{0x4D, 0x03}}},
        SetterCase{"AutoDestination on 06", [](MirelDevice &d) { d.AutoDestination(true); }, {{0x56, 0x16}}},
        SetterCase{"RTSEnable off", [](MirelDevice &d) { d.RTSEnable(false); }, {{0x56, 0x02}}},
        SetterCase{"FullDuplex off", [](MirelDevice &d) { d.FullDuplex(false); }, {{0x56, 0x04}}},
        SetterCase{"FullDuplex already on", [](MirelDevice &d) { d.FullDuplex(true); }, {}},
        SetterCase{"RfPower", [](MirelDevice &d) { d.RfPower(0x0A); }, {{0x63, 0x0A}}},
        SetterCase{"ModemMode on", [](MirelDevice &d) { d.ModemMode(true); }, {{0x6E, 0xE3}}},
        SetterCase{"ModemMode off", [](MirelDevice &d) { d.ModemMode(false); }, {{0x6E, 0xFF}}},
        SetterCase{"ParityMode on", [](MirelDevice &d) { d.ParityMode(true); }, {{0x6F, 0xE3}}},
        SetterCase{"SystemId", [](MirelDevice &d) { d.SystemId(0x155); }, {{0x76, 0x55}}},
        SetterCase{"DestinationAddress",
                   [](MirelDevice &d) { d.DestinationAddress(kDest); },
                   {{0x70, 0xA1}, {0x71, 0xA2}, {0x72, 0xA3}, {0x73, 0xA4}, {0x74, 0xA5}, {0x75, 0xA6}}},
        SetterCase{"DataEncryptionKey",
                   [](MirelDevice &d) { d.DataEncryptionKey(kKey); },
                   {{0xD0, 1}, {0xD1, 2}, {0xD2, 3}, {0xD3, 4}, {0xD4, 5}, {0xD5, 6}, {0xD6, 7}}},
        SetterCase{"DestinationAddress of 5 bytes",
                   [](MirelDevice &d) { d.DestinationAddress(FromHex("01 02 03 04 05")); },
                   {},
                   "Destination Address is not a length of 6 bytes"},
        SetterCase{"DestinationAddress of 7 bytes",
                   [](MirelDevice &d) { d.DestinationAddress(kKey); },
                   {},
                   "Destination Address is not a length of 6 bytes"},
        SetterCase{"DataEncryptionKey of 6 bytes",
                   [](MirelDevice &d) { d.DataEncryptionKey(kDest); },
                   {},
                   "Data Encryption Key is not a length of 7 bytes"},
        SetterCase{"DataEncryptionKey of 8 bytes",
                   [](MirelDevice &d) { d.DataEncryptionKey(FromHex("01 02 03 04 05 06 07 08")); },
                   {},
                   "Data Encryption Key is not a length of 7 bytes"},
        SetterCase{"Tq6620 Broadcast", [](MirelDevice &d) { d.Broadcast(true); }, {{0x45, 0x83}}}));

// One getter call with the bytes it is to decode. Results of type bool are compared as 0 or 1,
// because the getter's result passes through unsigned.
struct GetterCase
{
    const char *name;
    // Pairs of a start offset and the run of bytes placed there. The runs are copied without a
    // bounds check, so each must lie inside the image from BaseImage.
    std::vector<std::pair<unsigned, std::vector<char>>> bytes;
    std::function<unsigned(const MirelDevice &)> get;
    unsigned expected;
};

class GetterTest : public ::testing::TestWithParam<GetterCase>
{};

TEST_P(GetterTest, DecodesItsBytes)
{
    const GetterCase &c = GetParam();
    std::vector<char> image = BaseImage();
    // The bytes go in before the device is made, because the device is built from this image.
    for (const auto &b : c.bytes)
        std::copy(b.second.begin(), b.second.end(), image.begin() + b.first);
    auto device = MakeModel<Tq6620Device>(image);
    EXPECT_EQ(c.get(*device), c.expected) << c.name;
}

// Bytes widen differently per getter: channel 0xC8 reads as 200, while retries are sign-extended,
// so 0x7F stays 0x7F but 0x80 becomes 0xFFFFFF80. Mode reports server for 01, and even 00 counts
// as client. Modem mode needs exactly 0xE3; 0xE2 is off. The setup script takes two characters
// less '0', the first weighted by 256: "02" gives 2 and "10" gives 256. A second character of '/'
// is one below '0' and wraps to 255 instead of borrowing from the first.
INSTANTIATE_TEST_SUITE_P(
    MemoryMap, GetterTest,
    ::testing::Values(
        GetterCase{"Mode 01 is server", {{0x41, Bytes({0x01})}}, [](const MirelDevice &d) { return d.Mode(); }, 0},
        GetterCase{"Mode 02 is client", {{0x41, Bytes({0x02})}}, [](const MirelDevice &d) { return d.Mode(); }, 1},
        GetterCase{"Mode 00 is client", {{0x41, Bytes({0x00})}}, [](const MirelDevice &d) { return d.Mode(); }, 1},
        GetterCase{"ModemMode E3", {{0x6E, Bytes({0xE3})}}, [](const MirelDevice &d) { return d.ModemMode(); }, 1},
        GetterCase{"ModemMode E2", {{0x6E, Bytes({0xE2})}}, [](const MirelDevice &d) { return d.ModemMode(); }, 0},
        GetterCase{"ModemMode 00", {{0x6E, Bytes({0x00})}}, [](const MirelDevice &d) { return d.ModemMode(); }, 0},
        GetterCase{"ParityMode E3", {{0x6F, Bytes({0xE3})}}, [](const MirelDevice &d) { return d.ParityMode(); }, 1},
        GetterCase{"ParityMode FF", {{0x6F, Bytes({0xFF})}}, [](const MirelDevice &d) { return d.ParityMode(); }, 0},
        GetterCase{"RfChannel C8", {{0x40, Bytes({0xC8})}}, [](const MirelDevice &d) { return d.RfChannel(); }, 200},
        GetterCase{"SystemId FF", {{0x76, Bytes({0xFF})}}, [](const MirelDevice &d) { return d.SystemId(); }, 255},
        GetterCase{"TransmitRetries 7F",
                   {{0x4C, Bytes({0x7F})}},
                   [](const MirelDevice &d) { return d.TransmitRetries(); },
                   0x7F},
        GetterCase{"TransmitRetries 80 widens signed",
                   {{0x4C, Bytes({0x80})}},
                   [](const MirelDevice &d) { return d.TransmitRetries(); },
                   0xFFFFFF80u},
        GetterCase{"BroadcastAttempts FF",
                   {{0x4D, Bytes({0xFF})}},
                   [](const MirelDevice &d) { return d.BroadcastAttempts(); },
                   0xFFFFFFFFu},
        GetterCase{"RfPower 50", {{0x63, Bytes({0x50})}}, [](const MirelDevice &d) { return d.RfPower(); }, 0x50},
        GetterCase{"AutoDestination bit 4",
                   {{0x56, Bytes({0x10})}},
                   [](const MirelDevice &d) { return d.AutoDestination(); },
                   1},
        GetterCase{
            "RTSEnable bit 2 only", {{0x56, Bytes({0xFB})}}, [](const MirelDevice &d) { return d.RTSEnable(); }, 0},
        GetterCase{"FullDuplex bit 1", {{0x56, Bytes({0x02})}}, [](const MirelDevice &d) { return d.FullDuplex(); }, 1},
        GetterCase{"DataEncryptionEnable bit 6",
                   {{0x45, Bytes({0x40})}},
                   [](const MirelDevice &d) { return d.DataEncryptionEnable(); },
                   1},
        GetterCase{"Setup script 02",
                   {{0x9D, Bytes({'0', '2'})}},
                   [](const MirelDevice &d) { return d.DeviceSetupScript(); },
                   2},
        GetterCase{"Setup script 10",
                   {{0x9D, Bytes({'1', '0'})}},
                   [](const MirelDevice &d) { return d.DeviceSetupScript(); },
                   256},
        GetterCase{"Setup script 00",
                   {{0x9D, Bytes({'0', '0'})}},
                   [](const MirelDevice &d) { return d.DeviceSetupScript(); },
                   0},
        GetterCase{"Setup script wraps below '0'",
                   {{0x9D, Bytes({'0', '/'})}},
                   [](const MirelDevice &d) { return d.DeviceSetupScript(); },
                   255}));

TEST(DeviceParameters, MultiByteGettersReadTheirRanges)
{
    // Each run is one byte longer than the field it covers. The trailing 77 and a7 must not show
    // up in the results, which proves the getters stop after six and seven bytes.
    auto device =
        MakeModel<Tq6620Device>(ImageBuilder().Hex(0x70, "11 22 33 44 55 66 77").Hex(0xD0, "a0 a1 a2 a3 a4 a5 a6 a7"));
    EXPECT_EQ(ToHex(device->DestinationAddress()), "11 22 33 44 55 66");
    EXPECT_EQ(ToHex(device->DataEncryptionKey()), "a0 a1 a2 a3 a4 a5 a6");
    // No address is set in this test, so this is the one ImageBuilder puts in by default. Other
    // tests here rely on the same value.
    EXPECT_EQ(ToHex(device->MacAddress()), "00 1a 2b 3c 4d 5e");
}

// A stored part number and the three strings derived from it.
struct IdentityCase
{
    std::string partNumber;
    std::string family;
    std::string model;
    std::string identity;
};

class IdentityTest : public ::testing::TestWithParam<IdentityCase>
{};

TEST_P(IdentityTest, DerivesFromThePartNumber)
{
    const IdentityCase &c = GetParam();
    const std::vector<char> image = ImageBuilder(c.partNumber).Text(0x1D, "V5.11b0");
    // The static functions work on a raw image and the member functions on a device's memory; both
    // routes must agree.
    EXPECT_EQ(MirelDevice::Family(image), c.family);
    EXPECT_EQ(MirelDevice::Identity(image), c.identity);
    // The same device class is used for each part number, including those of the 6620 and 6680
    // families, so the expected strings must come from the image and not from the class.
    auto device = MakeModel<Wn318Device>(image);
    EXPECT_EQ(device->Identity(), c.identity);
    EXPECT_EQ(device->Family(), c.family);
    EXPECT_EQ(device->Model(), c.model);
    EXPECT_EQ(device->Firmware(), "V5.11b0");
}

// In the long form the letters move ahead of the digits and the rest is split 4-3-2:
// 6620TQ0200R0101 becomes TQ6620, 0200, R01, 01. The 318 form already starts with its letters and
// is split 4-2 after five characters, ignoring what follows, so the zzzz is dropped. The split
// goes by position, not by separators: in PK318-200-B2 the pieces are "-200" and "-B", which gives
// the doubled dashes and loses the 2.
INSTANTIATE_TEST_SUITE_P(PartNumbers, IdentityTest,
                         ::testing::Values(IdentityCase{"6620TQ0200R0101", "TQ6620", "6620", "TQ6620-0200-R01-01"},
                                           IdentityCase{"6680PK0300X0202", "PK6680", "6680", "PK6680-0300-X02-02"},
                                           IdentityCase{"7750HJ1111abc00", "HJ7750", "7750", "HJ7750-1111-abc-00"},
                                           IdentityCase{"WN3180100A1zzzz", "WN318", "318", "WN318-0100-A1"},
                                           IdentityCase{"PK318-200-B2", "PK318", "318", "PK318--200--B"},
                                           // The 318 test ignores case; the family keeps the letters as stored.
                                           IdentityCase{"wn3180100A1", "wn318", "318", "wn318-0100-A1"}));

// Parameter access depends on an identity being cached in the device. After a reset the setters
// called here do nothing and the getters return zero, false, empty or "Not Set", although the
// image still holds valid data.
TEST(DeviceIdentity, CachedIdentityGatesParameterAccess)
{
    auto device = MakeModel<Tq6620Device>(ImageBuilder().At(0x40, {0x21}).At(0x41, {0x02}));
    // Shows that MakeModel hands back a device whose identity is already cached. Without this the
    // checks after the reset would prove nothing.
    ASSERT_EQ(device->RfChannel(), 0x21u);

    device->ResetIdentity();
    const std::vector<char> before = device->Memory();
    device->RfChannel(5);
    device->Mode(false);
    device->DestinationAddress(kDest);
    EXPECT_EQ(device->Memory(), before);
    EXPECT_EQ(device->RfChannel(), 0u);
    // The image holds 0x02 at 0x41, which reads as client (true) on an identified device, so false
    // here comes from the missing identity.
    EXPECT_FALSE(device->Mode());
    EXPECT_TRUE(device->DestinationAddress().empty());
    EXPECT_EQ(device->Family(), "Not Set");
    EXPECT_EQ(device->Model(), "Not Set");
    EXPECT_EQ(device->Firmware(), "Not Set");
    // The MAC address does not need an identity.
    EXPECT_EQ(ToHex(device->MacAddress()), "00 1a 2b 3c 4d 5e");

    // This call does more than compare: it derives the identity from the image and caches it
    // again, which is what lets the RfChannel calls below take effect. It must stay ahead of them.
    EXPECT_EQ(device->Identity(), "TQ6620-0200-R01-01");
    device->RfChannel(5);
    EXPECT_EQ(device->RfChannel(), 5u);
}

TEST(DeviceIdentity, ShortImagesAreUnknown)
{
    // 154 is the largest length that still counts as too short; one byte more is enough for a
    // family.
    for (size_t size : {0u, 100u, 154u}) {
        const std::vector<char> image = ImageBuilder("6620TQ0200R0101", size);
        EXPECT_EQ(MirelDevice::Identity(image), "Ident Unknown") << size;
        EXPECT_EQ(MirelDevice::Family(image), "Not Set") << size;
        auto device = MakeModel<Tq6620Device>(image);
        EXPECT_EQ(device->Identity(), "Ident Unknown");
        EXPECT_EQ(device->Model(), "Not Set");
        EXPECT_EQ(device->Firmware(), "Not Set");
    }
    // 155 bytes reach the first byte of the part number's tail; nothing past the end is read.
    EXPECT_EQ(MirelDevice::Family(ImageBuilder("6620TQ", 155)), "TQ6620");
    // The last character of the part number sits at offset 0x9E, just past an image of 0x9E bytes,
    // so the final group shrinks from 01 to 0.
    EXPECT_EQ(MirelDevice::Identity(ImageBuilder("6620TQ0200R0101", 0x9E)), "TQ6620-0200-R01-0");
}

TEST(DeviceIdentity, MacAddressNeedsMoreThan0x86Bytes)
{
    // The address occupies 0x80 to 0x85, yet a length of 0x86 still yields the placeholder; 0x87
    // is the first length that returns the address. The placeholder is 15 characters held in a
    // byte vector with no terminating null, so the length has to be passed when building the
    // string.
    EXPECT_EQ(std::string(MakeModel<Tq6620Device>(ImageBuilder("", 0x86))->MacAddress().data(), 15), "Address Not Set");
    EXPECT_EQ(MakeModel<Tq6620Device>(ImageBuilder("", 0x86))->MacAddress().size(), 15u);
    EXPECT_EQ(ToHex(MakeModel<Tq6620Device>(ImageBuilder("", 0x87))->MacAddress()), "00 1a 2b 3c 4d 5e");
    // A device that was never given an image returns the same placeholder length.
    Tq6620Device empty(__FILE__, __LINE__);
    EXPECT_EQ(empty.MacAddress().size(), 15u);
}

// Every accessor on an identified image that is too short reads and writes inside it only.
TEST(DeviceIdentity, AccessorsOnShortImagesStayInside)
{
    // The lengths cut the image at telling places: 0x41 ends just before the mode byte, 0x4D just
    // after the retries byte, 0x72 after two of the six address bytes, 0x9E between the two setup
    // script characters and 0xD3 after three of the seven key bytes. Zero and one cover images
    // with next to nothing in them.
    for (size_t size : {0u, 1u, 0x41u, 0x4Du, 0x72u, 0x9Eu, 0xD3u}) {
        auto device = MakeModel<Hj5530Device>(ImageBuilder("6620TQ0200R0101", size, char(0x5A)));
        device->RfChannel(1);
        device->Mode(true);
        device->BaudRate("9600");
        device->DataEncryptionEnable(true);
        device->TransmitRetries(1);
        device->AutoDestination(true);
        device->RfPower(0x50);
        device->ParityMode(true);
        device->ModemMode(true);
        device->DestinationAddress(kDest);
        device->SystemId(9);
        device->DataEncryptionKey(kKey);
        device->Broadcast(true);
        // A write past the end must be dropped, not met by growing the memory.
        EXPECT_EQ(device->Memory().size(), size);
        const ParametersList list = device->Export();
        // What a short device exports must be accepted back by that same device, even where fields
        // are missing or cut.
        EXPECT_TRUE(device->Import(list));
        // Upper bounds, because a field that runs off the end comes back shorter: at length 0x72
        // two address bytes remain.
        EXPECT_LE(device->DestinationAddress().size(), 6u);
        EXPECT_LE(device->DataEncryptionKey().size(), 7u);
        (void)device->DeviceSetupScript();
        std::ostringstream os;
        // The cast selects the MirelDevice output, which reads many fields and so exercises the
        // getters on the short image too.
        os << static_cast<const MirelDevice &>(*device);
        EXPECT_EQ(device->Memory().size(), size);
    }
    // A range running past the end is cut: three of the six address bytes land.
    auto device = MakeModel<Tq6620Device>(ImageBuilder("", 0x73));
    // 0x73 bytes end after offset 0x72, so 0x70 to 0x72 receive a1 a2 a3. The write happens even
    // though an image this short has no readable part number: a cached "Ident Unknown" is enough
    // to open the setters, and it is a missing identity that blocks them.
    device->DestinationAddress(kDest);
    EXPECT_EQ(ToHex(device->DestinationAddress()), "a1 a2 a3");
}

TEST(DeviceBasics, BaudListInProbingOrder)
{
    Wn318Device device(__FILE__, __LINE__);
    std::queue<int> list = device.BaudList();
    std::vector<int> order;
    // A std::queue cannot be iterated, so the local copy is emptied into a vector to compare the
    // order.
    for (; !list.empty(); list.pop())
        order.push_back(list.front());
    // The order is part of the contract and is not sorted: 9600 comes ahead of 38400 and 19200.
    EXPECT_EQ(order, (std::vector<int>{115200, 57600, 9600, 38400, 19200, 4800, 2400, 1200}));
    EXPECT_EQ(device.Type(), Device::DeviceType::dtMirel);
    EXPECT_EQ(device.SerialSets(), SerialSettings());
}

TEST(DeviceBasics, EqualityComparesMacAddresses)
{
    auto a = MakeModel<Tq6620Device>(ImageBuilder().Pattern());
    auto b = MakeModel<Wn318Device>(ImageBuilder("WN318"));
    // Differs from the default address in the last byte alone, 5f against 5e. The first two
    // devices have different classes and part numbers but share the default address, and so
    // compare equal.
    auto c = MakeModel<Tq6620Device>(ImageBuilder().Hex(0x80, "00 1a 2b 3c 4d 5f"));
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a == *c);
    // A short image's placeholder text never equals a real address.
    EXPECT_FALSE(*a == *MakeModel<Tq6620Device>(ImageBuilder("", 20)));
}

// The letters after 6680 do not matter, as both TQ and PK count as peers.
TEST(DeviceBasics, PeerIsThe6680Family)
{
    EXPECT_TRUE(MakeModel<Tq6680Device>(ImageBuilder("6680TQ"))->CheckIfPeer());
    EXPECT_TRUE(MakeModel<Tq6680Device>(ImageBuilder("6680PK"))->CheckIfPeer());
    EXPECT_FALSE(MakeModel<Tq6620Device>(ImageBuilder("6620TQ"))->CheckIfPeer());
    EXPECT_FALSE(MakeModel<Wn318Device>(ImageBuilder("WN318"))->CheckIfPeer());
}

// Constructing a device fills the shared static product list. Two constructors run at the same
// time and a third follows, and the list must still hold one set of entries.
TEST(DeviceBasics, SupportedProductsFilledOnceAcrossThreads)
{
    std::thread t1([] { Tq6620Device d(__FILE__, __LINE__); });
    std::thread t2([] { Wn318Device d(__FILE__, __LINE__); });
    // Both threads must finish before the list is read below, since the iteration here takes no
    // lock.
    t1.join();
    t2.join();
    Hj5530Device d(__FILE__, __LINE__);
    std::vector<int> values(MirelDevice::supportedProducts.begin(), MirelDevice::supportedProducts.end());
    // Compares the exact sequence, so a second fill would show up as repeated values and a changed
    // order would fail as well.
    EXPECT_EQ(values, (std::vector<int>{0, 1, 3, 2}));
}

// Splits text at newlines and drops them. A final newline adds no empty entry: "a\nb\n" gives two
// lines, which is why the printed layouts count 14.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream is(text);
    for (std::string line; std::getline(is, line);)
        lines.push_back(line);
    return lines;
}

TEST(DevicePrint, MirelLayoutOfAServer)
{
    // Each value is chosen to be recognisable in the output: 0x15 prints as channel 21, 0x2C as
    // system id 44, bit 1 of 0x45 as broadcast and bit 4 of 0x56 as auto destination. Mode 01
    // makes it a server, the role for which the destination address is printed.
    auto device = MakeModel<Tq6620Device>(ImageBuilder()
                                              .Text(0x1D, "V5.11b0")
                                              .At(0x40, {0x15})
                                              .At(0x41, {0x01})
                                              .Hex(0x42, "e8 00")
                                              .At(0x45, {0x02})
                                              .At(0x56, {0x10})
                                              .At(0x63, {0x0A})
                                              .At(0x6F, {0xE3})
                                              .Hex(0x70, "a1 a2 a3 a4 a5 a6")
                                              .At(0x76, {0x2C}));
    std::ostringstream os;
    os << static_cast<const MirelDevice &>(*device);
    const std::vector<std::string> lines = Lines(os.str());
    // An assertion rather than an expectation, so the test stops here instead of indexing past the
    // end of a shorter list.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Mirel Device: ");
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // The value after the label is left unchecked.
    EXPECT_EQ(lines[1].rfind("     CommandSet &        : ", 0), 0u);
    const std::vector<std::string> rest(lines.begin() + 2, lines.end());
    EXPECT_EQ(rest, (std::vector<std::string>{
                        "     Family              : TQ6620",
                        "     MAC address         : 00 1A 2B 3C 4D 5E",
                        "     Baud Rate           : 9600",
                        "     Role                : Server",
                        "     System Id           : 44",
                        "     Channel Id          : 21",
                        "     Auto Destination    : true",
                        "     Parity              : true",
                        "     Broadcast           : true",
                        "     Destination Address : A1 A2 A3 A4 A5 A6",
                        "     Power               : Half",
                        "     Firmware            : V5.11b0",
                    }));
}

TEST(DevicePrint, ClientShowsNoDestinationAndPowerNames)
{
    // The four named levels need an exact match; 0x0B, one above Half, and 0x00 both print as
    // Unknown.
    const std::vector<std::pair<unsigned char, std::string>> powers = {
        {0x50, "Full"}, {0x0A, "Half"}, {0x07, "Quarter"}, {0x01, "Low"}, {0x0B, "Unknown"}, {0x00, "Unknown"}};
    for (const auto &p : powers) {
        auto device = MakeModel<Wn318Device>(ImageBuilder("WN318").At(0x41, {0x02}).At(0x63, {p.first}));
        std::ostringstream os;
        os << static_cast<const MirelDevice &>(*device);
        const std::vector<std::string> lines = Lines(os.str());
        ASSERT_EQ(lines.size(), 14u);
        EXPECT_EQ(lines[5], "     Role                : Client");
        // For a client the label stays and the value is blank, so the line count and the positions
        // of the later lines are the same as for a server.
        EXPECT_EQ(lines[11], "     Destination Address : ");
        EXPECT_EQ(lines[12], "     Power               : " + p.second);
    }
}

TEST(DevicePrint, DeviceLayout)
{
    auto device = MakeModel<Tq6620Device>(ImageBuilder());
    device->SerialSets(SerialSettings("ttyS3", 9600));
    std::ostringstream os;
    // Casting to Device picks the shorter base layout: identity, address and serial settings
    // without the parameter list.
    os << static_cast<const Device &>(*device);
    // The port name and 9600 come from the settings given above; the remaining serial values are
    // the defaults. Open is 0 because the test sets the settings without opening a port.
    EXPECT_EQ(os.str(), "Device: \n     TQ6620-0200-R01-01\n     00 1A 2B 3C 4D 5E\n"
                        "     Serial: ttyS3: (9600,8,0,1,NoFlowControl) Open: 0\n");
}

} // namespace
