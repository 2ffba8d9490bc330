// SPDX-License-Identifier: GPL-3.0-or-later
// The found-devices set: entries by port, selection marks, sources and targets,
// sharing of radios between copies, and the printed summary.
#include "DeviceFactory.h"
#include <tunewright/engine/DevicesFound.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using DevicePtr = DevicesFound::DevicePtr;

// A TQ6620 radio on `port` whose MAC address ends in `macTail`.
Device *Radio(const std::string &port, char macTail)
{
    // The image starts as 256 bytes of 0xFF, so the part number and the MAC address written below
    // are its only other content.
    std::vector<char> image(256, char(0xFF));
    // Fifteen characters, copied without a terminating zero: they fill 0x90 to 0x9E, and the byte
    // after them stays 0xFF.
    const std::string part = "6620TQ0200R0101";
    std::copy(part.begin(), part.end(), image.begin() + 0x90);
    // The first five bytes are fixed, so two radios from this helper have equal addresses exactly
    // when their macTail is equal. The tests of InSources rely on that.
    const char mac[] = {0x00, 0x11, 0x22, 0x33, 0x44, macTail};
    std::copy(mac, mac + 6, image.begin() + 0x80);
    Device *radio = DeviceFactory::Get().CreateDevice(image);
    // The port is set on the finished radio, as nothing in the image names one. A null from the
    // factory is passed on for the caller to check.
    if (radio)
        radio->SerialSets(SerialSettings(port));
    return radio;
}

// Returns void because ASSERT_NE needs that. A failed assertion leaves this helper only; the
// calling test carries on without the entry.
void Add(DevicesFound &found, const std::string &port, char macTail, bool selected = false)
{
    Device *radio = Radio(port, macTail);
    ASSERT_NE(radio, nullptr);
    found.Add(SerialSettings(port), radio, selected);
}

// getline drops the line ends, and a final newline adds no empty element: "a\nb\n" gives {"a",
// "b"}.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(DevicesFoundTest, EntriesAreKeptByPortInPortOrder)
{
    DevicesFound found;
    // ttyB goes in first, so a set that kept the order of insertion would fail the checks on
    // Ports() and Entries() below.
    Add(found, "ttyB", 0x02, true);
    Add(found, "ttyA", 0x01);
    EXPECT_TRUE(found.Contains("ttyA"));
    EXPECT_FALSE(found.Contains("ttyC"));
    EXPECT_EQ(found.Ports(), (QList<QString>{"ttyA", "ttyB"}));
    ASSERT_EQ(found.Entries().size(), 2);
    EXPECT_FALSE(found.Entries().at(0).selected);
    EXPECT_TRUE(found.Entries().at(1).selected);

    // An unknown port is answered with an empty entry, a null device and no mark, and Settings()
    // answers with SerialSettings::Invalid, so callers can ask without calling Contains first.
    const DeviceEntry unknown = found.Entry("ttyC");
    EXPECT_FALSE(unknown.device);
    EXPECT_FALSE(unknown.selected);
    EXPECT_EQ(found.Settings("ttyA").PortName(), "ttyA");
    EXPECT_TRUE(found.Settings("ttyC") == SerialSettings::Invalid);
}

TEST(DevicesFoundTest, AddingTheSamePortReleasesTheOldRadio)
{
    DevicesFound found;
    Add(found, "ttyA", 0x01);
    const DevicePtr old = found.FoundDevice("ttyA");
    // Two owners: the set and `old`. Replacing the entry drops the set's share, which leaves 1.
    // Count() on the pointer counts owners, while found.Count() counts entries.
    EXPECT_EQ(old.Count(), 2);
    Add(found, "ttyA", 0x09);
    EXPECT_EQ(old.Count(), 1);
    EXPECT_EQ(found.Count(), 1);
    EXPECT_NE(found.FoundDevice("ttyA"), old);
}

TEST(DevicesFoundTest, FoundDeviceDependsOnHowManyRadios)
{
    DevicesFound found;
    EXPECT_FALSE(found.FoundDevice(""));
    Add(found, "ttyA", 0x01);
    // The only radio, whatever the port.
    EXPECT_EQ(found.FoundDevice("elsewhere"), found.Entry("ttyA").device);
    EXPECT_EQ(found.FoundDevice(""), found.Entry("ttyA").device);
    Add(found, "ttyB", 0x02);
    EXPECT_EQ(found.FoundDevice("ttyB"), found.Entry("ttyB").device);
    // With a second radio present the fallback to the only radio ends, so an unknown or empty port
    // yields null.
    EXPECT_FALSE(found.FoundDevice("elsewhere"));
    EXPECT_FALSE(found.FoundDevice(""));
    // Among several, the one the user selected is the radio the workflow goes on with.
    found.Select("ttyB", true);
    EXPECT_EQ(found.FoundDevice(""), found.Entry("ttyB").device);
    EXPECT_EQ(found.FoundDevice("ttyA"), found.Entry("ttyA").device);
    // Two marks make the empty port ambiguous again, so the result is null and not the first
    // marked radio.
    found.Select("ttyA", true);
    EXPECT_FALSE(found.FoundDevice(""));
}

TEST(DevicesFoundTest, SelectionMarks)
{
    DevicesFound found;
    Add(found, "ttyA", 0x01);
    Add(found, "ttyB", 0x02);
    found.Select("ttyB", true);
    // Marking a port that is not in the set has no effect: it is not selected afterwards and the
    // count stays at 1.
    found.Select("ttyC", true);
    EXPECT_TRUE(found.IsSelected("ttyB"));
    EXPECT_FALSE(found.IsSelected("ttyA"));
    EXPECT_FALSE(found.IsSelected("ttyC"));
    EXPECT_EQ(found.SelectedCount(), 1);
    found.Select("ttyB", false);
    EXPECT_EQ(found.SelectedCount(), 0);
}

TEST(DevicesFoundTest, SourcesAndTargetsMoveRadiosOutOfTheSet)
{
    DevicesFound found;
    Add(found, "ttyA", 0x01);
    Add(found, "ttyB", 0x02);
    // Both pointers are fetched before the moves, because a radio that has become a source or
    // target can no longer be looked up by its port.
    const DevicePtr a = found.FoundDevice("ttyA");
    const DevicePtr b = found.FoundDevice("ttyB");
    found.AddSource(a);
    EXPECT_FALSE(found.Contains("ttyA"));
    ASSERT_EQ(found.Sources().size(), 1);
    EXPECT_EQ(found.Sources().first(), a);

    // Its port is gone from the set now: recorded nowhere.
    found.AddTarget(a);
    EXPECT_TRUE(found.Targets().isEmpty());
    found.AddTarget(b);
    EXPECT_EQ(found.Targets().size(), 1);
    EXPECT_EQ(found.Count(), 0);

    found.ClearSources();
    found.ClearTargets();
    EXPECT_TRUE(found.Sources().isEmpty());
    EXPECT_TRUE(found.Targets().isEmpty());
    // The pointers handed out keep the radios alive.
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b->SerialSets().PortName(), "ttyB");
}

TEST(DevicesFoundTest, InSourcesComparesMacAddresses)
{
    DevicesFound found;
    Add(found, "ttyA", 0x01);
    found.AddSource(found.FoundDevice("ttyA"));
    // A separate object on another port with the same address as the source. It must match, so
    // neither pointer nor port decides.
    const DevicePtr sameMac(Radio("ttyB", 0x01));
    const DevicePtr otherMac(Radio("ttyC", 0x02));
    EXPECT_TRUE(found.InSources(sameMac));
    EXPECT_FALSE(found.InSources(otherMac));
    EXPECT_FALSE(found.InSources(DevicePtr()));
}

TEST(DevicesFoundTest, CopiesShareRadiosAndKeepEverything)
{
    DevicesFound found;
    Add(found, "ttyA", 0x01, true);
    Add(found, "ttyB", 0x02);
    found.AddTarget(found.FoundDevice("ttyB"));
    found.CheckFlags(49);
    const DevicesFound copy(found);
    EXPECT_EQ(copy.Entry("ttyA").device, found.Entry("ttyA").device);
    EXPECT_TRUE(copy.IsSelected("ttyA"));
    EXPECT_EQ(copy.Targets(), found.Targets());
    EXPECT_EQ(copy.CheckFlags(), 49);
    // Emptying the original must leave the copy's entries alone: the radios are shared, the list
    // of entries is not.
    found.RemoveAll();
    EXPECT_TRUE(copy.Contains("ttyA"));
}

TEST(DevicesFoundTest, EmptySetPrintsFourLines)
{
    DevicesFound found;
    std::ostringstream text;
    text << found;
    EXPECT_EQ(Lines(text.str()), (std::vector<std::string>{"DevicesFound:  count = 0", "    Devices: 0",
                                                           "    Sources: 0", "    Targets: 0"}));
}

TEST(DevicesFoundTest, PrintsEntriesSourcesAndTargets)
{
    DevicesFound found;
    Add(found, "ttyA", 0x01, true);
    Add(found, "ttyB", 0x02);
    found.AddSource(found.FoundDevice("ttyB"));
    std::ostringstream text;
    text << found;
    const std::vector<std::string> lines = Lines(text.str());
    // Six is the minimum: the heading, three section titles, one entry and one source. The radios'
    // own text adds more, and lines[0] to lines[2] are read next, hence the fatal check.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "DevicesFound:  count = 1");
    EXPECT_EQ(lines[1], "    Devices: 1");
    EXPECT_EQ(lines[2], "                :  port = ttyA; selected = 1 Device: ");
    const std::string all = text.str();
    // The search text runs across line ends, so it also proves the order: the entry's text ends
    // with its MAC address and the sources follow at once. A source is printed without a selected
    // mark.
    EXPECT_NE(all.find("; mac = 00 11 22 33 44 01\n    Sources: 1\n                :  port = ttyB Device: "),
              std::string::npos);
    EXPECT_NE(all.find("; mac = 00 11 22 33 44 02\n    Targets: 0\n"), std::string::npos);
}
