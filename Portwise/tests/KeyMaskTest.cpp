// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's data-encryption key (image bytes 0xD0 to 0xD6) never reaches a traffic log:
// found in write commands and in the replies to reads, over a real simulated radio too.
#include "QueryTestSupport.h"

#include "DeviceImageHelper.h"
#include "EventLogger.h"
#include "KeyMask.h"
#include "MirelDevice.h"
#include "QueryDevice.h"
#include "SimHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Turns pairs of hex digits into raw bytes, so "cc8080" gives the three bytes CC 80 80. The result
// is a vector because zero bytes, as in "00ff", would cut a C string short.
std::vector<char> FromHex(const char *text)
{
    const QByteArray bytes = QByteArray::fromHex(text);
    return std::vector<char>(bytes.begin(), bytes.end());
}

// When `first` is an image address, each byte's value is the low byte of its own address:
// Counting(0x80, 0x80) puts the value 0xD0 at index 0x50.
std::vector<char> Counting(int first, int count)
{
    std::vector<char> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>(first + i));
    return bytes;
}

TEST(KeyMask, WriteCommandsHideTheKeyBytesTheyCarry)
{
    struct Case
    {
        const char *what;
        int start;
        int count;
        // An index into the whole command, whose four bytes CC, C1, start and count come before
        // the data. With start 0x80 the key's first byte is at 4 + (0xD0 - 0x80) = 84, and with
        // start 0xC0 at 4 + 0x10 = 20.
        int firstHidden;
        // Zero means that the block misses the key; `firstHidden` then plays no part.
        int hidden;
    };
    const Case cases[] = {
        {"second half", 0x80, 0x80, 4 + 0x50, 7},
        {"fourth quarter", 0xC0, 0x40, 4 + 0x10, 7},
        {"first half", 0x00, 0x80, 0, 0},
        {"third quarter", 0x80, 0x40, 0, 0},
    };
    for (const Case &c : cases) {
        std::vector<char> command = {'\xCC', '\xC1', static_cast<char>(c.start), static_cast<char>(c.count)};
        const std::vector<char> data = Counting(c.start, c.count);
        command.insert(command.end(), data.begin(), data.end());
        // A new mask for each case, so that a command sent in one case cannot influence the next.
        KeyMask mask;
        const std::vector<bool> hidden = mask.Sent(command);
        ASSERT_EQ(hidden.size(), command.size()) << c.what;
        for (size_t i = 0; i < hidden.size(); ++i) {
            // The range is half open: for the second half, bytes 84 to 90 are hidden, and bytes 83
            // and 91 are shown.
            const bool expected =
                c.hidden && static_cast<int>(i) >= c.firstHidden && static_cast<int>(i) < c.firstHidden + c.hidden;
            EXPECT_EQ(hidden[i], expected) << c.what << " byte " << i;
        }
    }
}

// A write's reply echoes the start, the count and the last byte written: that byte is
// hidden when the block ends inside the key, however the reply arrives.
TEST(KeyMask, WriteRepliesHideTheLastByteWhenItIsAKeyByte)
{
    struct Case
    {
        const char *what;
        int start;
        int count;
        bool hidden;
    };
    // The last address written is start + count - 1. That gives 0xD1 and 0xD6 for the two hidden
    // cases, and 0xCF, 0xD7 and 0xFF for the others. The last three lie outside the key even where
    // the block itself covers key bytes.
    const Case cases[] = {
        {"changed bytes ending in the key", 0xCE, 4, true},
        {"one key byte", 0xD6, 1, true},
        {"changed bytes ending before the key", 0xC8, 8, false},
        {"changed bytes ending after the key", 0xD0, 8, false},
        {"fourth quarter", 0xC0, 0x40, false},
    };
    for (const Case &c : cases) {
        std::vector<char> command = {'\xCC', '\xC1', static_cast<char>(c.start), static_cast<char>(c.count)};
        // The values run from 0x30 whatever the start, so they do not equal their addresses and
        // the expected result depends on the position alone.
        const std::vector<char> data = Counting(0x30, c.count);
        command.insert(command.end(), data.begin(), data.end());
        std::vector<char> reply = FromHex("00"); // a stray byte first
        reply.insert(reply.end(), {static_cast<char>(c.start), static_cast<char>(c.count), data.back()});
        // The reply comes once byte by byte and once in a single call. In the first round the mask
        // has to remember between calls how far into the reply it is.
        for (size_t piece : {size_t(1), reply.size()}) {
            KeyMask mask;
            mask.Sent(command);
            std::vector<bool> hidden;
            for (size_t at = 0; at < reply.size(); at += piece) {
                const size_t n = std::min(piece, reply.size() - at);
                const std::vector<bool> part = mask.Received(reply.data() + at, n);
                hidden.insert(hidden.end(), part.begin(), part.end());
            }
            // Four flags: the stray byte, the echoed start, the echoed count and the last byte
            // written.
            EXPECT_EQ(hidden, std::vector<bool>({false, false, false, c.hidden})) << c.what << ", pieces of " << piece;
            // The reply is over: what follows is shown.
            const std::vector<char> after = FromHex("cc444154");
            EXPECT_EQ(mask.Received(after.data(), after.size()), std::vector<bool>(4, false)) << c.what;
        }
        // Hex gets the reply without its stray byte. Each byte takes two digits and a space, so
        // the third one starts at index 6 of the text.
        const std::string text = KeyMask::Hex(command, std::vector<char>(reply.begin() + 1, reply.end()));
        EXPECT_EQ(text.substr(6) == "**", c.hidden) << c.what << ": " << text;
    }
}

// A reply arrives in pieces, maybe after stray bytes; only its data at 0xD0-0xD6 is hidden.
TEST(KeyMask, ReadRepliesHideTheKeyHoweverTheyArrive)
{
    std::vector<char> reply = FromHex("00ff"); // stray bytes first
    const std::vector<char> header = FromHex("cc8080");
    reply.insert(reply.end(), header.begin(), header.end());
    const std::vector<char> data = Counting(0x80, 0x80);
    reply.insert(reply.end(), data.begin(), data.end());
    // Two stray bytes, three header bytes and the offset of 0xD0 in a block starting at 0x80:
    // index 85, so the key fills 85 to 91.
    const size_t firstKey = 2 + 3 + 0x50;

    // The reply has 133 bytes. Pieces of three split the key over several calls, pieces of 64 put
    // it inside the second call, and in both rounds the last piece is shorter than the others.
    for (size_t piece : {size_t(1), size_t(3), size_t(64), reply.size()}) {
        KeyMask mask;
        // The read command has no data to hide, but it has to be passed to the mask before the
        // reply: start and count tell which addresses will come back.
        EXPECT_EQ(mask.Sent(FromHex("ccc08080")), std::vector<bool>(4, false));
        std::vector<bool> hidden;
        for (size_t at = 0; at < reply.size(); at += piece) {
            const size_t n = std::min(piece, reply.size() - at);
            const std::vector<bool> part = mask.Received(reply.data() + at, n);
            hidden.insert(hidden.end(), part.begin(), part.end());
        }
        for (size_t i = 0; i < reply.size(); ++i)
            EXPECT_EQ(hidden[i], i >= firstKey && i < firstKey + 7) << "pieces of " << piece << ", byte " << i;
        // The reply is over: what follows is shown.
        const std::vector<char> after = FromHex("cc444154");
        EXPECT_EQ(mask.Received(after.data(), after.size()), std::vector<bool>(4, false));
    }

    // Reads that do not cover the key, and other commands, hide nothing.
    for (const char *command : {"ccc00080", "ccc08006", "41542b2b2b0d", "cc41544f0d"}) {
        KeyMask mask;
        mask.Sent(FromHex(command));
        const std::vector<char> answer = FromHex("cc8080");
        std::vector<char> all = answer;
        all.insert(all.end(), data.begin(), data.end());
        const std::vector<bool> hidden = mask.Received(all.data(), all.size());
        EXPECT_EQ(hidden, std::vector<bool>(all.size(), false)) << command;
    }
    // The whole image read at once ("CC C0 00 FF").
    KeyMask whole;
    whole.Sent(FromHex("ccc000ff"));
    std::vector<char> image = FromHex("cc00ff");
    // A count of 0xFF covers addresses 0x00 to 0xFE, one byte short of the full image but past the
    // end of the key. After the three header bytes the key is at 211 to 217.
    const std::vector<char> bytes = Counting(0, 255);
    image.insert(image.end(), bytes.begin(), bytes.end());
    const std::vector<bool> hidden = whole.Received(image.data(), image.size());
    for (size_t i = 0; i < image.size(); ++i)
        EXPECT_EQ(hidden[i], i >= 3 + 0xD0 && i <= 3 + 0xD6) << i;
    EXPECT_EQ(KeyMask::Hex(FromHex("ccc08080"), FromHex("cc8080")), std::string("CC 80 80"));
}

// Joins the log files that can be opened in the current log's folder. Latin-1 maps every byte to
// one character, so arbitrary radio bytes cannot disturb the text searches.
QString AllTrafficLogs()
{
    QString text;
    const QDir folder = QFileInfo(QString::fromStdString(EventLogger::Instance().Location())).dir();
    for (const QString &name : folder.entryList({"*.log"}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromLatin1(file.readAll());
    }
    return text;
}

TEST(KeyMask, TrafficLogOfARadioReadShowsStarsForTheKey)
{
    // A radio whose key is readable text, so the log's text form would show it.
    const QByteArray key("SECRETK");
    QString profile;
    // Declared outside the block below because the directory is deleted with this object, and the
    // second simulator still has to load the profile from it.
    QTemporaryDir profiles;
    {
        SimHarness first;
        SimHarness::Radio radio;
        radio.name = "r0";
        radio.model = "WN318";
        ASSERT_TRUE(first.Start({radio}));
        QByteArray image = first.Image("r0");
        ASSERT_EQ(image.size(), 256);
        // The key has seven characters, so the replacement covers exactly 0xD0 to 0xD6 and the
        // image stays 256 bytes long.
        image.replace(0xD0, key.size(), key);
        const std::unique_ptr<MirelDevice> device = MakeDevice(std::vector<char>(image.begin(), image.end()));
        ASSERT_TRUE(device);
        profile = profiles.filePath("keyed.prf");
        device->DumpRaw(profile.toStdString());
    }
    SimHarness sim;
    SimHarness::Radio radio;
    radio.name = "r1";
    radio.model = "WN318";
    radio.extra << "profile=" + profile;
    QString why;
    ASSERT_TRUE(sim.Start({radio}, {"--no-timing"}, &why)) << why.toStdString();
    // The error list is shared by the tests; an old entry would end the wait for the radio at
    // once.
    QueryTestApp::errors.clear();

    QTemporaryDir logs;
    EventLogger::Instance().Location("Traffic", logs.path().toStdString());
    {
        QueryDevice query(__FILE__, __LINE__);
        bool found = false;
        QObject::connect(&query, &QueryDevice::DeviceFound,
                         [&found](int, std::string, std::ostringstream &, std::chrono::milliseconds) { found = true; });
        query.StartStopwatch();
        query.ChangeSettings(sim.PortPath("r1").toStdString());
        query.StartQueryDevice();
        // An error ends this wait too. The checks of the memory that follow then show whether the
        // radio was really read.
        ASSERT_TRUE(WaitUntil([&] { return found || !QueryTestApp::errors.empty(); }));
        const std::vector<char> &read = query.DevicePtr()->Memory();
        ASSERT_EQ(read.size(), 256u);
        // The device must hold the real key: masking applies to the log, not to the data read.
        EXPECT_EQ(QByteArray(read.data() + 0xD0, key.size()), key);
        // Received bytes reach the log once the line has been quiet a moment: wait for the
        // part of the reply where the key is, shown one way or another.
        WaitUntil(
            [] {
                EventLogger::Instance().Flush();
                const QString text = AllTrafficLogs();
                return text.contains("*******") || text.contains("SECRETK") || text.contains("53 45 43 52 45 54 4B") ||
                       text.contains("** ** ** ** ** ** **");
            },
            30000);
    }
    EventLogger::Instance().Flush();
    const QString traffic = AllTrafficLogs();
    // Without this check an empty log would satisfy the two expectations that the key is absent.
    EXPECT_TRUE(traffic.contains(" RX ")) << traffic.toStdString();
    EXPECT_FALSE(traffic.contains("SECRETK")) << traffic.toStdString();
    EXPECT_FALSE(traffic.contains("53 45 43 52 45 54 4B")) << traffic.toStdString();
    EXPECT_TRUE(traffic.contains("*******") || traffic.contains("** ** ** ** ** ** **")) << traffic.toStdString();
}

} // namespace

QUERY_TEST_MAIN()
