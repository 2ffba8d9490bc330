// SPDX-License-Identifier: GPL-3.0-or-later
// A radio panel's placeholders filled from radios of every role, from radio and port texts
// that hold markup, and from a profile that has no port.
#include "DeviceFactory.h"
#include <tunewright/engine/PortProblem.h>
#include <tunewright/engine/RadioPanel.h>
#include "SerialSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

// Builds radios from 256-byte memory images, with no hardware, and compares what RadioPanel::Fill
// makes of a template with the exact text expected. Each table row pairs a kind of radio with a
// template and its filled form; Make turns the kind into a Device and the parameterised test fills
// the template from it. A plain test at the end reuses Make to ask PortProblem which devices have
// a port.
enum class Radio { peer, client, server, markup, placeholderInText, profile };

std::unique_ptr<Device> Make(Radio kind)
{
    std::vector<char> image(256, char(0xFF));
    // Fifteen characters at 0x90 to 0x9E. The table sees them rearranged: 6620TQ0200R0101 is shown
    // as TQ6620-0200-R01-01.
    const std::string part = kind == Radio::peer ? "6680TQ0200R0101" : "6620TQ0200R0101";
    std::copy(part.begin(), part.end(), image.begin() + 0x90);
    const char mac[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::copy(mac, mac + 6, image.begin() + 0x80);
    // The firmware text, seven bytes at 0x1D, is read off the radio as it is.
    const std::string firmware = kind == Radio::markup              ? "V<&\">1."
                                 : kind == Radio::placeholderInText ? "%MAC%1."
                                                                    : "V3.02P2";
    std::copy(firmware.begin(), firmware.end(), image.begin() + 0x1D);
    std::unique_ptr<Device> radio(DeviceFactory::Get().CreateDevice(image));
    if (!radio)
        return radio;
    // Peers and clients carry the client bit; only the rule decides what that means.
    radio->Mode(kind != Radio::server);
    // Differs on purpose from the 9600 of the port set below, so a filled %BAUD% shows which of
    // the two rates was used.
    radio->BaudRate("38400");
    radio->ParityMode(true);
    radio->Broadcast(kind == Radio::peer);
    radio->AutoDestination(kind == Radio::client);
    // A profile gets no serial settings at all; that is what makes it a radio without a port.
    if (kind == Radio::markup)
        radio->SerialSets(SerialSettings("/tmp/a<b&\"c", 9600));
    else if (kind != Radio::profile)
        radio->SerialSets(SerialSettings("/dev/ttyUSB0", 9600));
    return radio;
}

struct Case
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    Radio radio;
    const char *text;
    const char *filled;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class RadioPanelTest : public ::testing::TestWithParam<Case>
{};

TEST_P(RadioPanelTest, FillsFromTheRadio)
{
    const Case &c = GetParam();
    std::unique_ptr<Device> radio = Make(c.radio);
    ASSERT_TRUE(radio);
    EXPECT_EQ(RadioPanel::Fill(QString::fromUtf8(c.text), *radio).toStdString(), std::string(c.filled));
}

INSTANTIATE_TEST_SUITE_P(
    Placeholders, RadioPanelTest,
    ::testing::Values(
        Case{"PeerIsAPeerWhateverItsClientBit", Radio::peer, "<p>%ROLE%</p>", "<p>Peer</p>"},
        Case{"Client", Radio::client, "<p>%ROLE%</p>", "<p>Client</p>"},
        Case{"Server", Radio::server, "<p>%ROLE%</p>", "<p>Server</p>"},
        Case{"PeerFamily", Radio::peer, "%PARTTITLE% %MAC%", "TQ6680 00 11 22 33 44 55"},
        Case{"LineRateAndPort", Radio::client, "%COMPORT% at %BAUD%", "/dev/ttyUSB0 at 9600"},
        Case{"EveryPlaceholderEveryTime", Radio::server, "%BAUD%/%BAUD%", "9600/9600"},
        Case{"ProfileShowsTheRateItsMemoryNames", Radio::profile, "[%COMPORT%] %BAUD%", "[] 38400"},
        Case{"FirmwareWithMarkup", Radio::markup, "%FW%", "V&lt;&amp;&quot;&gt;1."},
        Case{"PortWithMarkup", Radio::markup, "%COMPORT%", "/tmp/a&lt;b&amp;&quot;c"},
        Case{"IdentityIsText", Radio::markup, "%FULLPART%", "TQ6620-0200-R01-01"},
        Case{"AValueIsNotFilledAgain", Radio::placeholderInText, "%FW% %MAC%", "%MAC%1. 00 11 22 33 44 55"},
        Case{"UnknownPlaceholderStays", Radio::client, "%STATE% 50% %ROLE%", "%STATE% 50% Client"},
        Case{"ServerSettings", Radio::server, "%PARITY% %BROADCAST% %AUTODESTINATION%", "Enabled Disabled Disabled"},
        Case{"ClientSettings", Radio::client, "%PARITY% %BROADCAST% %AUTODESTINATION%", "Enabled Disabled Enabled"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(RadioPanelTest, OnlyARadioWithAPortHasOne)
{
    std::unique_ptr<Device> withPort = Make(Radio::client);
    std::unique_ptr<Device> profile = Make(Radio::profile);
    ASSERT_TRUE(withPort);
    ASSERT_TRUE(profile);
    EXPECT_TRUE(PortProblem::HasPort(withPort.get()));
    EXPECT_FALSE(PortProblem::HasPort(profile.get()));
    // A null device is a valid question and is answered with false.
    EXPECT_FALSE(PortProblem::HasPort(nullptr));
    EXPECT_TRUE(PortProblem::IsSet("ttyS0"));
    EXPECT_FALSE(PortProblem::IsSet(SerialSettings().PortName()));
}

} // namespace
