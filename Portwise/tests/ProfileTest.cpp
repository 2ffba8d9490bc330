// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceImageHelper.h"

#include "Profile.h"
#include "Tq6620Device.h"
#include "Wn318Device.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace {

class ProfileTest : public ::testing::Test
{
protected:
    // Truncating lets one test write many cases to the same name without a longer earlier one
    // leaving its tail behind. The size is passed explicitly, so zero bytes in the content are
    // written too. The file is closed when the function returns, before the caller opens the path.
    std::string Write(const std::string &content, const char *name = "profile.xml")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.data(), static_cast<qint64>(content.size()));
        return path.toStdString();
    }
    // Opened without text translation, so comparisons see the exact bytes on disk.
    std::string Read(const std::string &path)
    {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }
    // Only builds the name and creates nothing, which is why it also serves for a file that must
    // be missing.
    std::string Path(const char *name) { return dir.filePath(name).toStdString(); }

    // Removed with its contents when the fixture is destroyed, so no test sees another's files.
    QTemporaryDir dir;
};

// A server with parity, RTS, modem mode, half power at 9600.
std::unique_ptr<MirelDevice> ServerDevice()
{
    // The tests below rely on these bytes: e8 00 at 0x42 reads back as 9600, and 0x0A at 0x63 as
    // half power.
    return MakeDevice(ImageBuilder("6620TQ")
                          .At(0x41, {0x01})
                          .Hex(0x42, "e8 00")
                          .At(0x56, {0x04})
                          .At(0x63, {0x0A})
                          .At(0x6E, {0xE3})
                          .At(0x6F, {0xE3}));
}

TEST_F(ProfileTest, DefaultsAndAccessors)
{
    Profile profile;
    EXPECT_EQ(profile.Mode(), "Client");
    EXPECT_FALSE(profile.ModemMode());
    EXPECT_TRUE(profile.ParityMode());
    EXPECT_TRUE(profile.RTSMode());
    EXPECT_EQ(profile.BaudRate(), "");
    EXPECT_EQ(profile.RFPower(), "Full Power");
    EXPECT_EQ(profile.Mac(), "UnkonwnDevice");
    EXPECT_TRUE(profile.Elements().empty());
    // Of the numbers tried, 2 selects the client while both 0 and 1 select the server. Zero is
    // therefore not a way back to the default, which is the client.
    profile.Mode(1);
    EXPECT_EQ(profile.Mode(), "Server");
    profile.Mode(2);
    EXPECT_EQ(profile.Mode(), "Client");
    profile.Mode(0);
    EXPECT_EQ(profile.Mode(), "Server");
}

TEST_F(ProfileTest, TakenFromADevice)
{
    auto device = ServerDevice();
    Profile profile(*device);
    EXPECT_EQ(profile.Mode(), "Server");
    EXPECT_TRUE(profile.ParityMode());
    EXPECT_TRUE(profile.RTSMode());
    EXPECT_TRUE(profile.ModemMode());
    EXPECT_EQ(profile.BaudRate(), "9600");
    EXPECT_EQ(profile.RFPower(), "Half Power");
    EXPECT_EQ(profile.Mac(), "00 1A 2B 3C 4D 5E");
    ASSERT_EQ(profile.Elements().size(), 1u);
    const XmlElement &element = profile.Elements()[0];
    EXPECT_EQ(element.Name(), "Profile");
    // The element holds its values as text, with flags spelled true or false. The MAC is not among
    // them, so it is never carried by a stored profile.
    EXPECT_EQ(element.Properties(), (std::map<std::string, std::string>{{"Mode", "Server"},
                                                                        {"ParityMode", "true"},
                                                                        {"RTSMode", "true"},
                                                                        {"RFPower", "Half Power"},
                                                                        {"BaudRate", "9600"},
                                                                        {"ModemMode", "true"}}));
    // A byte without a level of its own, such as 0x33, reads as low power.
    // OverwriteDeviceProfile() treats unknown words differently and falls back to half power.
    const std::vector<std::pair<unsigned char, std::string>> powers = {
        {0x50, "Full Power"}, {0x0A, "Half Power"}, {0x07, "Quarter Power"}, {0x01, "Low Power"}, {0x33, "Low Power"}};
    for (const auto &p : powers)
        EXPECT_EQ(Profile(*MakeDevice(ImageBuilder("WN318").At(0x63, {p.first}))).RFPower(), p.second);
}

TEST_F(ProfileTest, StoreWritesTheDocument)
{
    auto device = ServerDevice();
    Profile profile(*device);
    ASSERT_TRUE(profile.StoreProfile(Path("p.xml")));
    // The text is compared whole, so indentation, line ends and the order of the tags are all
    // fixed. That order is not the alphabetical one in which the property map iterates.
    EXPECT_EQ(Read(Path("p.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<Profile>\n"
                                   "        <Mode>Server</Mode>\n"
                                   "        <ParityMode>true</ParityMode>\n"
                                   "        <RTSMode>true</RTSMode>\n"
                                   "        <ModemMode>true</ModemMode>\n"
                                   "        <RFPower>Half Power</RFPower>\n"
                                   "        <BaudRate>9600</BaudRate>\n"
                                   "</Profile>\n");
    // The folder is not created on demand; storing into a missing one returns false.
    EXPECT_FALSE(profile.StoreProfile("/nonexistent-folder/p.xml"));
}

TEST_F(ProfileTest, StoreLoadRoundTrip)
{
    auto device = ServerDevice();
    Profile stored(*device);
    ASSERT_TRUE(stored.StoreProfile(Path("p.xml")));

    Profile loaded;
    // RTSMode starts out true, the same as the stored value. Turning it off first makes the check
    // below fail if loading skips the tag.
    loaded.RTSMode(false);
    ASSERT_TRUE(loaded.LoadProfile(Path("p.xml")));
    EXPECT_EQ(loaded.Mode(), "Server");
    EXPECT_TRUE(loaded.ParityMode());
    EXPECT_TRUE(loaded.RTSMode());
    EXPECT_TRUE(loaded.ModemMode());
    EXPECT_EQ(loaded.RFPower(), "Half Power");
    EXPECT_EQ(loaded.BaudRate(), "9600");
    // Loading leaves the MAC at its default, yet the profiles compare equal just below, so the MAC
    // plays no part in equality.
    EXPECT_EQ(loaded.Mac(), "UnkonwnDevice");
    // The element read back equals the one built from the device.
    EXPECT_TRUE(loaded == stored);

    // Loading again appends the element again; the fields stay.
    ASSERT_TRUE(loaded.LoadProfile(Path("p.xml")));
    // Elements accumulate over loads, and equality depends on them: two against one makes the
    // profiles differ although their fields still agree. A caller that compares profiles should
    // load into a fresh one.
    EXPECT_EQ(loaded.Elements().size(), 2u);
    EXPECT_FALSE(loaded == stored);
    EXPECT_EQ(loaded.BaudRate(), "9600");
}

// The root name is not checked, and the root's attributes and child tags end up in the same
// property list. An unknown word leaves RTSMode reading true, which is also its default, and an
// empty tag gives an empty rate. Escaped characters arrive decoded.
TEST_F(ProfileTest, LoadsAnyRootEmptyTextAndUnknownWords)
{
    Profile profile;
    ASSERT_TRUE(profile.LoadProfile(Write("<?xml version=\"1.0\"?>\n<Radio kind=\"x\">\n"
                                          "  <Mode>Server</Mode>\n  <ParityMode>false</ParityMode>\n"
                                          "  <RTSMode>maybe</RTSMode>\n  <ModemMode>true</ModemMode>\n"
                                          "  <RFPower>Quarter Power</RFPower>\n  <BaudRate></BaudRate>\n"
                                          "  <Other>x &amp; y</Other>\n</Radio>\n")));
    EXPECT_EQ(profile.Mode(), "Server");
    EXPECT_FALSE(profile.ParityMode());
    EXPECT_TRUE(profile.RTSMode());
    EXPECT_TRUE(profile.ModemMode());
    EXPECT_EQ(profile.RFPower(), "Quarter Power");
    EXPECT_EQ(profile.BaudRate(), "");
    ASSERT_EQ(profile.Elements().size(), 1u);
    EXPECT_EQ(profile.Elements()[0].Name(), "Radio");
    EXPECT_EQ(profile.Elements()[0].GetPropertyValue("kind"), "x");
    EXPECT_EQ(profile.Elements()[0].GetPropertyValue("Other"), "x & y");
}

// Outside input: a broken file is refused whole and leaves the profile as it was.
TEST_F(ProfileTest, MalformedXmlChangesNothing)
{
    std::string binary;
    // The first byte is 0x01, which XML 1.0 does not allow. As 97 is odd, the sequence passes
    // through all 256 values, zero included, before it repeats.
    for (int i = 0; i < 300; ++i)
        binary.push_back(static_cast<char>((i * 97 + 1) & 0xFF));
    // Nested entities that would expand to a billion characters.
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE p [\n<!ENTITY e0 \"lol\">\n";
    // Each entity refers ten times to the one before it, so e1 stands for 10 copies of e0, e2 for
    // 100 and e9 for 10^9, from a document of well under two kilobytes.
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            bomb += "&e" + std::to_string(i - 1) + ";";
        bomb += "\">\n";
    }
    bomb += "]>\n<Profile><Mode>&e9;</Mode></Profile>\n";
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"empty", ""},
        {"entity expansion", bomb},
        {"unclosed root", "<Profile>\n<Mode>Server</Mode>\n"},
        {"mismatched tags", "<Profile><Mode>Server</ParityMode></Profile>"},
        {"two roots", "<Profile><Mode>Server</Mode></Profile><Profile/>"},
        {"bad entity", "<Profile><Mode>&bogus;</Mode></Profile>"},
        {"plain text", "Mode=Server\n"},
        {"binary", binary},
        {"truncated declaration", "<?xml version="},
    };
    for (const auto &c : cases) {
        // A new device and profile for each case keep one case from hiding or causing a change in
        // the next.
        auto device = ServerDevice();
        Profile profile(*device);
        const Profile before = profile;
        LogCapture log;
        EXPECT_FALSE(profile.LoadProfile(Write(c.second))) << c.first;
        EXPECT_TRUE(LogHas(log, "Error occurred: ")) << c.first;
        // Equality would reveal an element added before the parser met the error. The getters are
        // checked as well, because a field could change without the element list doing so.
        EXPECT_TRUE(profile == before) << c.first;
        EXPECT_EQ(profile.Mode(), "Server") << c.first;
        EXPECT_EQ(profile.BaudRate(), "9600") << c.first;
        EXPECT_EQ(profile.RFPower(), "Half Power") << c.first;
    }
    Profile profile;
    LogCapture log;
    // A file that cannot be opened is logged with its path, under a different message from a parse
    // error.
    EXPECT_FALSE(profile.LoadProfile(Path("missing.xml")));
    EXPECT_TRUE(LogHas(log, "LoadProfile could not open: " + Path("missing.xml")));
}

TEST_F(ProfileTest, OverwriteDeviceAppliesBaudRtsModemAndPower)
{
    auto device = MakeDevice(ImageBuilder("6620TQ").Pattern().At(0x41, {0x02}).At(0x56, {0x00}).At(0x6F, {0xFF}));
    // A copy of the memory, since the device is modified in place and the comparison needs the
    // earlier bytes.
    const std::vector<char> before = device->Memory();
    Profile profile;
    profile.BaudRate("19200");
    profile.RTSMode(true);
    profile.ModemMode(true);
    profile.RFPower("Quarter Power");
    profile.Mode(1);
    profile.OverwriteDeviceProfile(device.get());
    // The list must match exactly, so a write to any other offset that alters a byte fails the
    // test. Rewriting a byte with its old value does not show. F4 at 0x42 goes with 19200, where
    // the 9600 image has E8, and 0x07 at 0x63 is quarter power.
    EXPECT_EQ(Changes(before, device->Memory()),
              (std::vector<std::pair<unsigned, unsigned char>>{
                  {0x42, 0xF4}, {0x43, 0x00}, {0x56, 0x04}, {0x58, 0x03}, {0x63, 0x07}, {0x6E, 0xE3}}));
    EXPECT_EQ(device->SerialSets().Baud(), 19200);

    // Quarter power is already covered above. Medium is not a known level and ends up as 0x0A, the
    // same as half power.
    const std::vector<std::pair<std::string, int>> powers = {
        {"Full Power", 0x50}, {"Half Power", 0x0A}, {"Medium", 0x0A}, {"Low Power", 0x01}};
    for (const auto &p : powers) {
        profile.RFPower(p.first);
        profile.OverwriteDeviceProfile(device.get());
        EXPECT_EQ(device->RfPower(), static_cast<unsigned>(p.second)) << p.first;
    }
    // A null device is accepted and ignored; the test only needs the call to return.
    profile.OverwriteDeviceProfile(nullptr);
}

TEST_F(ProfileTest, PrintLayout)
{
    auto device = ServerDevice();
    std::ostringstream os;
    // Flags print as 1 because the stream is not set to boolalpha, unlike the words in the stored
    // file. The baud rate is not part of the output.
    os << Profile(*device);
    EXPECT_EQ(os.str(), "Profile class: \n    MAC: 00 1A 2B 3C 4D 5E\n    Mode: Server\n    Parity Mode: 1\n"
                        "    RTS Mode: 1\n    Modem Mode: 1\n    RF Power: Half Power\n");
}

} // namespace
