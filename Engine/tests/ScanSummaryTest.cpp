// SPDX-License-Identifier: GPL-3.0-or-later
// The scan summary: which text the check flags lead to for the radios found,
// selected and already dealt with, and whether the wizard may go forward.
#include "DeviceFactory.h"
#include <tunewright/engine/DevicesFound.h>
#include <tunewright/engine/RadioSearch.h>
#include <tunewright/engine/ScanSummary.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The tests fill a DevicesFound set from table rows, let ScanSummary::Classify judge it, and
// compare the text key, the forward flag and the radio name or port list with the row. RadioSpec
// entries become Device objects through Radio(), which writes a memory image for the factory to
// recognise. The first suite varies the check flags together with the sources and targets on
// record; the second keeps one flag and passes the outcomes of the searched ports as well. Sources
// and targets have to be recorded before the scanned radios are added, because only then can the
// test see that the set is empty again.
const std::string tq6620 = "6620TQ0200R0101";
const std::string tq6680 = "6680TQ0200R0101";

// One radio as a table row writes it. The last two members may be left out: {"ttyA", tq6620, 1} is
// an unselected client, and {"ttyA", tq6620, 1, true, true} a selected server.
struct RadioSpec
{
    std::string port;
    std::string part;
    // Last byte of the MAC address and the only byte of it that varies. Two specs with the same
    // tail get the same address even on different ports, which is how a row makes a scanned radio
    // the same one as a source or target.
    char macTail;
    bool selected = false;
    bool server = false;
};

struct SummaryCase
{
    const char *name;
    // Bit mask, so one number can ask for several checks: 49 sets the bits 32, 16 and 1 together.
    int flags;
    std::vector<RadioSpec> radios;
    // The selected member has no effect in sources and targets, since the test adds those radios
    // with false.
    std::vector<RadioSpec> sources;
    std::vector<RadioSpec> targets;
    const char *key;
    // In the rows that expect DiffRadSameMdl this is TQ6620, the model of the source and not that
    // of the scanned 6680TQ radio.
    const char *radio;
    bool forward;
};

// Returns null when the factory makes no device of the image. The port is not part of the image,
// so it is given to the finished device through its serial settings.
Device *Radio(const RadioSpec &spec)
{
    std::vector<char> image(256, char(0xFF));
    // The 15 characters of tq6620 fill 0x90 to 0x9E. A part must fit into the 112 bytes between
    // 0x90 and the end of the image.
    std::copy(spec.part.begin(), spec.part.end(), image.begin() + 0x90);
    // A macTail of 3 gives 00:11:22:33:44:03, stored at 0x80 to 0x85.
    const char mac[] = {0x00, 0x11, 0x22, 0x33, 0x44, spec.macTail};
    std::copy(mac, mac + 6, image.begin() + 0x80);
    // Role byte: 1 is a server, anything else a client.
    image[0x41] = spec.server ? 0x01 : 0x02;
    Device *radio = DeviceFactory::Get().CreateDevice(image);
    if (radio)
        radio->SerialSets(SerialSettings(spec.port));
    return radio;
}

// GoogleTest prints a failing row through this operator; without it the row would appear as a dump
// of its bytes.
std::ostream &operator<<(std::ostream &os, const SummaryCase &c)
{
    return os << c.name;
}

class ScanSummaryTest : public ::testing::TestWithParam<SummaryCase>
{};

TEST_P(ScanSummaryTest, ClassifiesTheScan)
{
    const SummaryCase &c = GetParam();
    DevicesFound found;
    // Sources and targets pass through the set, as the workflows record them.
    for (const RadioSpec &spec : c.sources) {
        Device *radio = Radio(spec);
        ASSERT_NE(radio, nullptr);
        found.Add(SerialSettings(spec.port), radio, false);
        // AddSource wants the device the set holds for the port, so the radio has to be added
        // first and then looked up by its port name.
        found.AddSource(found.FoundDevice(QString::fromStdString(spec.port)));
    }
    for (const RadioSpec &spec : c.targets) {
        Device *radio = Radio(spec);
        ASSERT_NE(radio, nullptr);
        found.Add(SerialSettings(spec.port), radio, false);
        found.AddTarget(found.FoundDevice(QString::fromStdString(spec.port)));
    }
    // Recording a radio as source or target must take it out of the found ones. If it stayed,
    // SameRadioAsATarget would be classified with four radios instead of the one on ttyA.
    ASSERT_EQ(found.Count(), 0);
    for (const RadioSpec &spec : c.radios) {
        Device *radio = Radio(spec);
        ASSERT_NE(radio, nullptr);
        found.Add(SerialSettings(spec.port), radio, spec.selected);
    }
    // Classify gets no flags of its own here and reads them from the set, so they have to be in
    // place before the call.
    found.CheckFlags(c.flags);

    const ScanSummary summary = ScanSummary::Classify(found);
    EXPECT_EQ(summary.key.toStdString(), c.key);
    EXPECT_EQ(summary.radio.toStdString(), c.radio);
    EXPECT_EQ(summary.forward, c.forward);
}

// The columns are name, flags, radios, sources, targets, key, radio and forward. Forward is true
// in exactly the rows that expect DeviceSelectionSuccess. Neighbouring rows often differ in one
// value: with flags 49, ttyA with tail 2 beside a source with tail 1 passes, while ttyA with tail
// 1 is the source itself and gives SameRadio.
const SummaryCase cases[] = {
    {"NothingFound", 32, {}, {}, {}, "NoDevicesFound", "", false},
    {"NothingFoundWithoutChecks", 0, {}, {}, {}, "NoDevicesFound", "", false},
    {"NoneSelectedWithoutChecks", 0, {{"ttyA", tq6620, 1}}, {}, {}, "NoDevicesSelected", "", false},
    {"NoneSelectedOfOne", 32, {{"ttyA", tq6620, 1}}, {}, {}, "NoDevicesSelected", "", false},
    {"OneSelected", 32, {{"ttyA", tq6620, 1, true}}, {}, {}, "DeviceSelectionSuccess", "", true},
    {"OneSelectedWithoutChecks", 0, {{"ttyA", tq6620, 1, true}}, {}, {}, "DeviceSelectionSuccess", "", true},
    // One radio is wanted: the selection counts, not the number of radios that answered.
    {"OneSelectedOfTwo",
     32,
     {{"ttyA", tq6620, 1, true}, {"ttyB", tq6620, 2}},
     {},
     {},
     "DeviceSelectionSuccess",
     "",
     true},
    {"ThreeFoundNoneSelected",
     32,
     {{"ttyA", tq6620, 1}, {"ttyB", tq6620, 2}, {"ttyC", tq6620, 3}},
     {},
     {},
     "NoDevicesSelected",
     "",
     false},
    {"TwoSelectedWhereOneIsWanted",
     32,
     {{"ttyA", tq6620, 1, true}, {"ttyB", tq6620, 2, true}},
     {},
     {},
     "TooManyDevices",
     "",
     false},
    {"TwoSelectedOnACheckedPage",
     ScanSummary::ckSameModel,
     {{"ttyA", tq6620, 1, true}, {"ttyB", tq6620, 2, true}},
     {},
     {},
     "TooManyDevices",
     "",
     false},
    // Only the radio the user works on is checked against the sources.
    {"UnselectedSourceIsNotInTheWay",
     ScanSummary::ckOneRadio | ScanSummary::ckNotSource,
     {{"ttyA", tq6620, 1}, {"ttyB", tq6620, 2, true}},
     {{"src", tq6620, 1}},
     {},
     "DeviceSelectionSuccess",
     "",
     true},
    {"TwoWithoutTheOneRadioCheck",
     16,
     {{"ttyA", tq6620, 1, true}, {"ttyB", tq6620, 2}},
     {},
     {},
     "DeviceSelectionSuccess",
     "",
     true},
    {"OtherRadioOfTheSourceModel",
     49,
     {{"ttyA", tq6620, 2, true}},
     {{"src", tq6620, 1}},
     {},
     "DeviceSelectionSuccess",
     "",
     true},
    {"SameRadioAsTheSource", 49, {{"ttyA", tq6620, 1, true}}, {{"src", tq6620, 1}}, {}, "SameRadio", "", false},
    {"SameRadioAsATarget",
     51,
     {{"ttyA", tq6620, 3, true}},
     {{"src", tq6620, 1}},
     {{"t1", tq6620, 3}, {"t2", tq6620, 4}},
     "SameRadio",
     "",
     false},
    {"NewRadioAfterTargets",
     51,
     {{"ttyA", tq6620, 5, true}},
     {{"src", tq6620, 1}},
     {{"t1", tq6620, 3}, {"t2", tq6620, 4}},
     "DeviceSelectionSuccess",
     "",
     true},
    {"ClientWhereNoneIsWanted", 4, {{"ttyA", tq6620, 1, true}}, {}, {}, "SameRadio", "", false},
    {"ServerPassesTheClientCheck", 8, {{"ttyA", tq6620, 1, true, true}}, {}, {}, "DeviceSelectionSuccess", "", true},
    {"DifferentRadioOfAnotherModel",
     16,
     {{"ttyA", tq6680, 2, true}},
     {{"src", tq6620, 1}},
     {},
     "DiffRadSameMdl",
     "TQ6620",
     false},
    {"CloneTargetOfTheSameModel",
     17,
     {{"ttyA", tq6620, 2, true}},
     {{"src", tq6620, 1}},
     {},
     "DeviceSelectionSuccess",
     "",
     true},
    // The checks do not stop one another: the last failure gives the text.
    {"SourceCheckComesAfterTheSelection",
     33,
     {{"ttyA", tq6620, 1}, {"ttyB", tq6620, 2}},
     {{"src", tq6620, 1}},
     {},
     "SameRadio",
     "",
     false},
    {"ModelCheckComesLast",
     49,
     {{"ttyA", tq6680, 1, true}},
     {{"src", tq6620, 1}},
     {},
     "DiffRadSameMdl",
     "TQ6620",
     false},
};

// The row's name becomes part of the test's name, so it has to be unique in the table and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScanSummaryTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<SummaryCase> &info) { return info.param.name; });

// After a search: when it found nothing, the ports' outcomes say why.
struct PortsCase
{
    const char *name;
    std::vector<RadioSpec> radios;
    std::vector<std::pair<const char *, RadioSearch::PortOutcome>> outcomes; // port, RadioSearch outcome
    const char *key;
    // The ports the summary should name, in the order of the outcomes. In the NoPermission row the
    // silent ttyS0 is left out, and ttyUSB0 and ttyUSB1 remain.
    QStringList ports;
    bool forward;
};

void PrintTo(const PortsCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScanSummaryPortsTest : public ::testing::TestWithParam<PortsCase>
{};

TEST_P(ScanSummaryPortsTest, NothingFoundSaysWhyWhenThePortsTell)
{
    const PortsCase &c = GetParam();
    DevicesFound found;
    // The same flag serves each row, so a different key can come only from the radios and the port
    // outcomes.
    found.CheckFlags(ScanSummary::ckOneRadio);
    for (const RadioSpec &spec : c.radios)
        found.Add(SerialSettings(spec.port), Radio(spec), spec.selected);
    QList<RadioSearch::PortResult> results;
    for (const auto &outcome : c.outcomes) {
        RadioSearch::PortResult result;
        result.port = outcome.first;
        result.outcome = outcome.second;
        results << result;
    }
    const ScanSummary summary = ScanSummary::Classify(found, results);
    EXPECT_EQ(summary.key.toStdString(), c.key);
    EXPECT_EQ(summary.ports, c.ports);
    EXPECT_EQ(summary.forward, c.forward);
}

// An empty list of outcomes means there was no port to search and gives NoSerialPort, while a
// single silent port gives NoDevicesFound. One port without permission outweighs a silent one, but
// a port error alone keeps the general text.
const PortsCase portsCases[] = {
    {"NoPortAtAll", {}, {}, "NoSerialPort", {}, false},
    {"SilentPorts", {}, {{"ttyS0", RadioSearch::PortOutcome::NotFound}}, "NoDevicesFound", {}, false},
    {"NoPermission",
     {},
     {{"ttyS0", RadioSearch::PortOutcome::NotFound},
      {"ttyUSB0", RadioSearch::PortOutcome::NoPermission},
      {"ttyUSB1", RadioSearch::PortOutcome::NoPermission}},
     "NoPermission",
     {"ttyUSB0", "ttyUSB1"},
     false},
    {"PortInUse", {}, {{"ttyUSB0", RadioSearch::PortOutcome::PortError}}, "NoDevicesFound", {}, false},
    // A radio found elsewhere is what counts; the card of the other port tells its problem.
    {"RadioBesideAPortWithoutPermission",
     {{"ttyUSB1", tq6620, 1, true}},
     {{"ttyUSB0", RadioSearch::PortOutcome::NoPermission}, {"ttyUSB1", RadioSearch::PortOutcome::Found}},
     "DeviceSelectionSuccess",
     {},
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScanSummaryPortsTest, ::testing::ValuesIn(portsCases),
                         [](const ::testing::TestParamInfo<PortsCase> &info) { return std::string(info.param.name); });

} // namespace
