// SPDX-License-Identifier: GPL-3.0-or-later
// Settings files and the planning step: every model's settings round-trip through the
// file, faulty files are refused with the line of the fault, values are checked against
// the radio's model, a write's change list names each change (a key only as changed), the
// key stays out of files unless asked for, and comparisons name the settings that differ.
#include "DeviceFactory.h"
#include "MirelDevice.h"
#include "ParametersList.h"
#include <tunewright/engine/RadioSettings.h>
#include <tunewright/engine/SettingsComparison.h>
#include <tunewright/engine/SettingsFile.h>
#include <tunewright/engine/SettingsPlan.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Radio() builds a MirelDevice from a memory image, and most tests start from it. Its settings go
// through SettingsFile to text and back, and the parsed entries, settings given by name or an
// edited ParametersList go to SettingsPlan::Make. The plan's lines, errors and image are then
// compared with the table row or with the memory of a radio. Make works on a target of its own, so
// the radio it is given must come out unchanged. The faulty inputs stand in tables whose rows name
// the expected line or a part of the message.
const char *const keyHex = "0102030405a6b7";

// A radio of `part` (the text at 0x90) with usable settings: a search rate, a channel of its
// range, a key.
std::unique_ptr<MirelDevice> Radio(const std::string &part, char macTail = 0x01)
{
    std::vector<char> image(256, 0x00);
    std::copy(part.begin(), part.end(), image.begin() + 0x90);
    // A part such as 6620TQ ends at 0x95, so the two characters at 0x9D have to be written on
    // their own.
    const char script[] = {'0', '1'};
    std::copy(script, script + 2, image.begin() + 0x9D);
    // The casts are needed where char is signed, because 0xC2 and 0xAA do not fit and braces
    // forbid narrowing. With the default tail the address reads 00:50:C2:AA:00:01.
    const char mac[] = {0x00, 0x50, char(0xC2), char(0xAA), 0x00, macTail};
    std::copy(mac, mac + 6, image.begin() + 0x80);
    const char firmware[] = "v2.41hx";
    // Only the seven characters are copied, to 0x1D up to 0x23, and not the terminating zero.
    std::copy(firmware, firmware + 7, image.begin() + 0x1D);
    // The factory returns the base type. The cast gives null both when there is no device and when
    // it is of another class, so callers have to test the result.
    std::unique_ptr<MirelDevice> radio(dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(image)));
    if (!radio)
        return radio;
    radio->BaudRate("9600");
    // Counted from the model's own lowest channel, so the value is in range for each part. For a
    // 6620TQ, whose range starts at 16, it is channel 20.
    radio->RfChannel(radio->RfChannelOffset() + 4);
    radio->SystemId(17);
    radio->RfPower(0x50);
    // The same key as keyHex, here as bytes. The two have to be changed together, or the tests
    // that look for a leaked key would search for the wrong text.
    radio->DataEncryptionKey({0x01, 0x02, 0x03, 0x04, 0x05, char(0xA6), char(0xB7)});
    return radio;
}

std::vector<SettingsFile::Entry> Entries(std::initializer_list<std::pair<const char *, const char *>> values)
{
    std::vector<SettingsFile::Entry> entries;
    int line = 10;
    for (const auto &v : values)
        entries.push_back({v.first, v.second, line++});
    return entries;
}

class ModelTest : public ::testing::TestWithParam<const char *>
{};

// The file is used twice: on the radio it came from, where the plan must be empty, and on a
// changed copy, where the plan must lead back to the first image.
TEST_P(ModelTest, ARadiosOwnFileChangesNothingAndPutsBackWhatWasChanged)
{
    std::unique_ptr<MirelDevice> radio = Radio(GetParam());
    ASSERT_TRUE(radio) << GetParam();
    // The last argument puts the key into the text. With a redacted key the file could not bring
    // back the key that is changed further down.
    const QByteArray text = SettingsFile::Text(*radio, "/dev/ttyUSB0", QDateTime::currentDateTimeUtc(), true);
    const SettingsFile::Content file = SettingsFile::Parse(text, "radio.yaml");
    ASSERT_TRUE(file.Ok()) << file.error.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(file.Header("model"), RadioSettings::ModelName(*radio));
    // The boxed variants are named by the model they are built on.
    EXPECT_FALSE(file.Header("model").startsWith("PK")) << file.Header("model").toStdString();
    EXPECT_EQ(file.Header("mac"), "00:50:C2:AA:00:01");
    EXPECT_EQ(file.Header("firmware"), "v2.41hx");
    // Every setting the model has is in the file.
    EXPECT_EQ(file.settings.size(), RadioSettings::All(*radio, true).size());

    SettingsPlan same;
    ASSERT_TRUE(same.Make(*radio, file.settings, "radio.yaml")) << same.Errors().join("\n").toStdString();
    EXPECT_TRUE(same.NothingToWrite()) << same.Lines().join("\n").toStdString();

    // Another state of the same radio: the file brings every setting back, byte for byte.
    std::unique_ptr<MirelDevice> changed = RadioSettings::Copy(*radio);
    QString error;
    // The values have to be valid for each model in the list, as the assertion stops at the first
    // one refused. The channel is the model's lowest, four below the one Radio() sets.
    for (const auto &v :
         std::vector<std::pair<QString, QString>>{{"baud_rate", "57600"},
                                                  {"system_id", "99"},
                                                  {"power", "low"},
                                                  {"retries", "-3"},
                                                  {"broadcast", "on"},
                                                  {"full_duplex", "on"},
                                                  {"encryption_key", "ffeeddccbbaa99"},
                                                  {"channel", QString::number(radio->RfChannelOffset())}})
        ASSERT_TRUE(RadioSettings::Set(*changed, v.first, v.second, error)) << error.toStdString();
    SettingsPlan back;
    ASSERT_TRUE(back.Make(*changed, file.settings, "radio.yaml")) << back.Errors().join("\n").toStdString();
    EXPECT_FALSE(back.NothingToWrite());
    EXPECT_TRUE(back.BaudRateChanged());
    // The images are compared as hexadecimal text so that a failure shows readable digits.
    EXPECT_EQ(QByteArray(back.Image().data(), 256).toHex(), QByteArray(radio->Memory().data(), 256).toHex());
    // Writing 9600 into the image is not enough: the target's serial settings must follow, or the
    // port and the radio would disagree about the rate.
    EXPECT_EQ(back.Target()->SerialSets().Baud(), 9600);
}

// The same parts are listed again for ListPlanModelTest, so a new model needs an entry in both
// places to run through both suites.
INSTANTIATE_TEST_SUITE_P(AllModels, ModelTest,
                         ::testing::Values("6620TQ", "6680TQ", "5530HJ", "WN318", "7750HJ", "6620PK", "6680PK", "PK318",
                                           "7750PK"));

struct BadFile
{
    const char *what;
    const char *text;
    int line;
    // A part of the message, so the wording around it may change without breaking the row.
    const char *mentions;
};

void PrintTo(const BadFile &row, std::ostream *os)
{
    *os << row.what;
}

class BadFileTest : public ::testing::TestWithParam<BadFile>
{};

TEST_P(BadFileTest, IsRefusedWithTheLineOfTheFault)
{
    const BadFile row = GetParam();
    const SettingsFile::Content file = SettingsFile::Parse(row.text, "bad.yaml");
    ASSERT_FALSE(file.Ok()) << row.what;
    // The prefix is the file name given to Parse and the line, for example "bad.yaml:4: ".
    EXPECT_TRUE(file.error.startsWith(QStringLiteral("bad.yaml:%1: ").arg(row.line))) << file.error.toStdString();
    EXPECT_TRUE(file.error.contains(row.mentions)) << file.error.toStdString();
    // In UnknownSetting the valid role stands before the fault. It must not be left over, or a
    // caller could plan from half a file.
    EXPECT_TRUE(file.settings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadFileTest,
    ::testing::Values(
        BadFile{"UnknownSetting", "model: TQ6620\nsettings:\n  role: client\n  chanel: 20\n", 4,
                "unknown setting 'chanel'"},
        BadFile{"UnknownTopKey", "model: TQ6620\ncolour: red\nsettings:\n  channel: 20\n", 2, "unknown key 'colour'"},
        BadFile{"SettingAboveSettings", "channel: 20\nsettings:\n  role: client\n", 1, "below 'settings:'"},
        BadFile{"ListForAValue", "settings:\n  role: client\n  channel:\n    - 20\n    - 21\n", 4, "wrong type"},
        BadFile{"GroupForAValue", "settings:\n  channel: {a: 1}\n", 2, "wrong type"},
        BadFile{"NoValue", "settings:\n  role: client\n  channel:\n  power: full\n", 3, "wrong type"},
        BadFile{"DuplicateSetting", "settings:\n  channel: 20\n  power: full\n  channel: 21\n", 4,
                "duplicate key 'channel' (first on line 2)"},
        BadFile{"DuplicateHeader", "model: TQ6620\nmac: 00:50:C2:AA:00:01\nmodel: WN318\nsettings:\n  channel: 20\n", 3,
                "duplicate key 'model'"},
        BadFile{"HeaderAsList", "model: [TQ6620]\nsettings:\n  channel: 20\n", 1, "model must be a single value"},
        BadFile{"NotYaml", "model: TQ6620\nsettings:\n  channel: 20\n  role: \"client\" server\n", 4,
                "not a YAML file"},
        BadFile{"UnclosedList", "model: TQ6620\nsettings:\n  channel: [20\n", 4, "not a YAML file"},
        BadFile{"BadIndentation", "settings:\n  channel: 20\n power: full\n", 3, "not a YAML file"},
        BadFile{"NotAMapping", "- channel\n- 20\n", 1, "not a settings file"},
        BadFile{"PlainText", "hello\n", 1, "not a settings file"}, BadFile{"Empty", "", 1, "empty"},
        BadFile{"NoSettings", "model: TQ6620\nmac: 00:50:C2:AA:00:01\n", 1, "no 'settings:'"},
        BadFile{"TwoDocuments", "settings:\n  channel: 20\n---\nsettings:\n  channel: 21\n", 4, "more than one"}),
    [](const ::testing::TestParamInfo<BadFile> &info) { return std::string(info.param.what); });

TEST(SettingsFileTest, AFileLargerThan64KiBIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.yaml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray text = "settings:\n  channel: 20\n";
    // Fills the text up to one byte over the limit. The 24 bytes of settings are followed by a
    // YAML comment, so the content stays valid and the size is the only reason to refuse it.
    text += QByteArray(SettingsFile::maxSize + 1 - text.size(), '#');
    f.write(text);
    // Closing flushes what is still buffered, so that Read finds the full size on disk.
    f.close();
    const SettingsFile::Content file = SettingsFile::Read(path);
    EXPECT_EQ(file.error, path + ":1: larger than 64 KiB; not a settings file");

    // Exactly 64 KiB is still read.
    ASSERT_TRUE(f.resize(SettingsFile::maxSize));
    EXPECT_TRUE(SettingsFile::Read(path).Ok()) << SettingsFile::Read(path).error.toStdString();
}

struct BadValue
{
    const char *what;
    const char *part;
    const char *name;
    const char *value;
    // For a refused key this is the expected hint or placeholder, never the value itself.
    const char *mentions;
};

void PrintTo(const BadValue &row, std::ostream *os)
{
    *os << row.what;
}

class BadValueTest : public ::testing::TestWithParam<BadValue>
{};

TEST_P(BadValueTest, IsRefusedForTheModelWithItsLineAndNothingIsPlanned)
{
    const BadValue row = GetParam();
    std::unique_ptr<MirelDevice> radio = Radio(row.part);
    ASSERT_TRUE(radio);
    SettingsPlan plan;
    EXPECT_FALSE(plan.Make(*radio, Entries({{"system_id", "3"}, {row.name, row.value}}), "new.yaml"));
    ASSERT_EQ(plan.Errors().size(), 1) << plan.Errors().join("\n").toStdString();
    const QString error = plan.Errors().first();
    EXPECT_TRUE(error.startsWith("new.yaml:11: ")) << error.toStdString();
    EXPECT_TRUE(error.contains(row.mentions)) << error.toStdString();
    // Errors are logged and shown: a refused key is never repeated.
    if (RadioSettings::IsSecret(row.name)) {
        // Compared without regard to case, so a key repeated in capitals would be noticed too.
        EXPECT_FALSE(error.contains(row.value, Qt::CaseInsensitive)) << error.toStdString();
    }
    // The valid system_id is not planned either: one refused entry is enough to leave the whole
    // plan without anything to write.
    EXPECT_TRUE(plan.NothingToWrite());
}

// The limits depend on the model. Channel 43 is refused for the WN318 with its range 0-42, though
// it would lie within the 16-47 of the 6620TQ. NearKeyNotRepeated has 13 digits where 14 are
// needed, close enough to a real key that the message must show "(not shown)" in its place.
INSTANTIATE_TEST_SUITE_P(
    Values, BadValueTest,
    ::testing::Values(BadValue{"ChannelBelowTheRange", "6620TQ", "channel", "3", "16-47"},
                      BadValue{"ChannelAboveTheRange", "WN318", "channel", "43", "0-42"},
                      BadValue{"ChannelNotANumber", "6620TQ", "channel", "twenty", "'twenty'"},
                      BadValue{"SystemIdTooLarge", "6620TQ", "system_id", "256", "0 to 255"},
                      BadValue{"BaudNotSearched", "5530HJ", "baud_rate", "230400", "115200"},
                      BadValue{"ModemModeOnWn318", "WN318", "modem_mode", "on", "the WN318 has no setting modem_mode"},
                      BadValue{"ModemModeOnHj5530", "5530HJ", "modem_mode", "on", "HJ5530"},
                      BadValue{"DestinationOnPeer", "6680TQ", "destination", "00:50:C2:AA:00:09", "TQ6680"},
                      BadValue{"ServerRoleOnPeer", "6680TQ", "role", "server", "peer"},
                      BadValue{"PeerRoleOnClientRadio", "6620TQ", "role", "peer", "client or server"},
                      BadValue{"ShortKey", "6620TQ", "encryption_key", "010203", "14 hexadecimal digits"},
                      BadValue{"NearKeyNotRepeated", "6620TQ", "encryption_key", "0a1b2c3d4e5f6", "not '(not shown)'"},
                      BadValue{"SwitchNotAWord", "6620TQ", "parity", "maybe", "on or off"},
                      BadValue{"PowerUnknown", "6620TQ", "power", "max", "full, half"},
                      BadValue{"RetriesTooMany", "6620TQ", "retries", "300", "-128 to 127"}),
    [](const ::testing::TestParamInfo<BadValue> &info) { return std::string(info.param.what); });

TEST(SettingsPlanTest, ListsOnlyTheChangesInWordsAndChangesOnlyTheirBytes)
{
    std::unique_ptr<MirelDevice> radio = Radio("5530HJ");
    ASSERT_TRUE(radio);
    // Set before the memory is copied, so that parity belongs to the starting state and is not
    // counted as a change.
    radio->ParityMode(true);
    const std::vector<char> before = radio->Memory();
    SettingsPlan plan;
    // Two of the four entries ask for what the radio already has: power is full, whatever the case
    // of the word, and the rate is 9600. Only channel and broadcast are left as changes.
    ASSERT_TRUE(plan.Make(
        *radio, Entries({{"channel", "21"}, {"power", "FULL"}, {"baud_rate", "9600"}, {"broadcast", "yes"}})));
    EXPECT_EQ(plan.Lines(), QStringList({"channel: 20 → 21", "broadcast: off → on"}));
    EXPECT_FALSE(plan.BaudRateChanged());
    EXPECT_FALSE(plan.ParityChanged());
    // Parity stays on: only what is named changes.
    EXPECT_TRUE(plan.Target()->ParityMode());
    int differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        differing += before[i] != plan.Image()[i] ? 1 : 0;
    // Two changes, two bytes. A third differing byte would mean that the plan wrote something
    // nobody asked for.
    EXPECT_EQ(differing, 2);
    EXPECT_EQ(radio->Memory(), before) << "planning must not touch the radio";
}

// What a write would change, as the wizard's pages and `portwise --confirm` show it: a
// parameters list (the wizard's table, a restored profile) or named settings, planned on
// a client radio of the part at channel 20, system identifier 17, 9600 baud.
struct ChangeRow
{
    const char *what;
    const char *part;
    std::function<void(ParametersList &)> edit;               // the list asked for, from the radio's own
    std::vector<std::pair<const char *, const char *>> named; // or these settings by name
    // Whether Make accepts the request. This is also true where nothing would change, since an
    // empty list of changes is not a refusal.
    bool planned;
    QStringList lines;
    // Looked at only when planned is false.
    const char *refusalMentions;
};

void PrintTo(const ChangeRow &row, std::ostream *os)
{
    *os << row.what;
}

class ChangeListTest : public ::testing::TestWithParam<ChangeRow>
{};

TEST_P(ChangeListTest, NamesEachChangeOldToNewOrWhyNothingIsWritten)
{
    const ChangeRow row = GetParam();
    std::unique_ptr<MirelDevice> radio = Radio(row.part);
    ASSERT_TRUE(radio);
    // Makes the radio a client, the state from which a row such as "role: client → server" starts.
    radio->Mode(true);
    const std::vector<char> before = radio->Memory();
    SettingsPlan plan;
    bool planned = false;
    // A row uses one way or the other: when edit is set, named is not looked at. Rows with named
    // settings therefore pass nullptr, while a row without any change still needs an empty
    // function.
    if (row.edit) {
        // Starting from the radio's own export, each field the row leaves alone equals the radio's
        // value and produces no line.
        ParametersList list = radio->Export();
        row.edit(list);
        planned = plan.Make(*radio, list);
    } else {
        std::vector<SettingsFile::Entry> entries;
        for (const auto &n : row.named)
            entries.push_back({n.first, n.second});
        planned = plan.Make(*radio, entries);
    }
    ASSERT_EQ(planned, row.planned) << plan.Errors().join("; ").toStdString();
    EXPECT_EQ(plan.Lines(), row.lines) << plan.Lines().join("; ").toStdString();
    // Holds for refused requests too: their rows expect no lines, so the plan must have nothing to
    // write.
    EXPECT_EQ(plan.NothingToWrite(), row.lines.isEmpty());
    if (!row.planned) {
        ASSERT_FALSE(plan.Errors().isEmpty());
        EXPECT_TRUE(plan.Errors().join("; ").contains(row.refusalMentions)) << plan.Errors().join("; ").toStdString();
    }
    // The key shows only as changed, never its old or new value.
    const QString shown = plan.Lines().join("\n") + plan.Errors().join("\n");
    EXPECT_FALSE(shown.contains(keyHex, Qt::CaseInsensitive)) << shown.toStdString();
    // This is the new key asked for in ANewKeyIsOnlySaidToChange, and the text has to stay the
    // same in both places for the check to mean anything.
    EXPECT_FALSE(shown.contains("a1a2a3a4a5a6a7", Qt::CaseInsensitive)) << shown.toStdString();
    EXPECT_EQ(radio->Memory(), before) << "planning must not touch the radio";
}

// Lines come in the order of the settings and not in that of the request.
// ANewKeyIsOnlySaidToChange names the key first and the channel second, yet expects the channel
// line before the key line.
INSTANTIATE_TEST_SUITE_P(
    Requests, ChangeListTest,
    ::testing::Values(ChangeRow{"TheRadiosOwnListChangesNothing", "6620TQ", [](ParametersList &) {}, {}, true, {}, ""},
                      ChangeRow{"SystemIdAndChannel",
                                "6620TQ",
                                [](ParametersList &l) {
                                    l.rfChannel.value = 21;
                                    l.systemId.value = 18;
                                },
                                {},
                                true,
                                {"system_id: 17 → 18", "channel: 20 → 21"},
                                ""},
                      ChangeRow{"BaudRateAndParity",
                                "5530HJ",
                                [](ParametersList &l) {
                                    l.baudRate.value = "57600";
                                    l.parity.value = true;
                                },
                                {},
                                true,
                                {"baud_rate: 9600 → 57600", "parity: off → on"},
                                ""},
                      ChangeRow{"ClientBecomesServerOfAClient",
                                "6620TQ",
                                [](ParametersList &l) {
                                    l.role.value = ParametersList::roleServer;
                                    l.destinationAddress.value = {0x00, 0x50, char(0xC2), char(0xAA), 0x00, 0x09};
                                    l.broadcast.value = true;
                                },
                                {},
                                true,
                                {"role: client → server", "broadcast: off → on",
                                 "destination: 00:00:00:00:00:00 → 00:50:C2:AA:00:09"},
                                ""},
                      // The identity, MAC address and spare value of a list are the radio's to keep.
                      ChangeRow{"IdentityAndMacAreNotWritten",
                                "WN318",
                                [](ParametersList &l) {
                                    l.identity.value = "OTHER";
                                    l.macAddress.value = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
                                    l.spare.value = 9;
                                },
                                {},
                                true,
                                {},
                                ""},
                      ChangeRow{"APeerHasNoRoleOrDestinationToChange",
                                "6680TQ",
                                [](ParametersList &l) {
                                    // In a list, values that a peer has no use for are passed over
                                    // without an error. The same settings given by name are
                                    // refused, as the rows DestinationOnPeer and ServerRoleOnPeer
                                    // show.
                                    l.role.value = ParametersList::roleServer;
                                    l.destinationAddress.value = {0x00, 0x50, char(0xC2), char(0xAA), 0x00, 0x09};
                                },
                                {},
                                true,
                                {},
                                ""},
                      ChangeRow{"ANewKeyIsOnlySaidToChange",
                                "6620TQ",
                                nullptr,
                                {{"encryption_key", "a1a2a3a4a5a6a7"}, {"channel", "22"}},
                                true,
                                {"channel: 20 → 22", "encryption_key: changed (not shown)"},
                                ""},
                      ChangeRow{"TheSameKeyIsNoChange", "6620TQ", nullptr, {{"encryption_key", keyHex}}, true, {}, ""},
                      ChangeRow{"BaudRateNotChosen",
                                "6620TQ",
                                [](ParametersList &l) { l.baudRate.value = "Select Baud Rate of End Device"; },
                                {},
                                false,
                                {},
                                "baud_rate must be"},
                      ChangeRow{"ChannelOutsideTheModelsRange",
                                "WN318",
                                [](ParametersList &l) { l.rfChannel.value = 43; },
                                {},
                                false,
                                {},
                                "0-42"},
                      ChangeRow{"PeerRoleOnAClientRadio",
                                "6620TQ",
                                [](ParametersList &l) { l.role.value = ParametersList::rolePeer; },
                                {},
                                false,
                                {},
                                "client or server"},
                      ChangeRow{"AKeyTooShortIsNotRepeated",
                                "6620TQ",
                                nullptr,
                                {{"encryption_key", "a1a2a3"}},
                                false,
                                {},
                                "14 hexadecimal digits"}),
    [](const ::testing::TestParamInfo<ChangeRow> &info) { return std::string(info.param.what); });

class ListPlanModelTest : public ::testing::TestWithParam<const char *>
{};

// A planned list writes what the radio's own import of that list would hold, on every model.
TEST_P(ListPlanModelTest, ThePlannedImageIsTheListImported)
{
    std::unique_ptr<MirelDevice> radio = Radio(GetParam());
    ASSERT_TRUE(radio) << GetParam();
    radio->Mode(true);
    ParametersList list = radio->Export();
    list.baudRate.value = "57600";
    list.parity.value = true;
    list.systemId.value = 5;
    // Two channels above the one Radio() sets, so it is a change on each model.
    list.rfChannel.value = radio->RfChannelOffset() + 6;
    // Asks for a role the model can have, so that the request is accepted on peers and client
    // radios alike.
    list.role.value = radio->CheckIfPeer() ? ParametersList::rolePeer : ParametersList::roleServer;
    list.broadcast.value = true;
    list.autoDestination.value = true;
    list.destinationAddress.value = {0x00, 0x50, char(0xC2), char(0xAA), 0x00, 0x09};
    SettingsPlan plan;
    ASSERT_TRUE(plan.Make(*radio, list)) << plan.Errors().join("; ").toStdString();
    // The import goes into a copy, because the radio itself is what the plan was made from.
    std::unique_ptr<MirelDevice> imported = RadioSettings::Copy(*radio);
    ASSERT_TRUE(imported);
    imported->Import(list);
    // The whole images are compared, so both a setting the plan left out and a byte it wrote too
    // many would show.
    EXPECT_EQ(plan.Image(), imported->Memory());
    EXPECT_EQ(plan.Target()->SerialSets().Baud(), 57600);
    EXPECT_TRUE(plan.BaudRateChanged());
    EXPECT_TRUE(plan.ParityChanged());
}

INSTANTIATE_TEST_SUITE_P(AllModels, ListPlanModelTest,
                         ::testing::Values("6620TQ", "6680TQ", "5530HJ", "WN318", "7750HJ", "6620PK", "6680PK", "PK318",
                                           "7750PK"));

// Saves the same radio without and with its key, then applies both files to a copy that was given
// another key.
TEST(SettingsFileTest, TheKeyIsRedactedUnlessAskedForAndThenOnlyItsOwnerMayReadTheFile)
{
    std::unique_ptr<MirelDevice> radio = Radio("6620TQ");
    ASSERT_TRUE(radio);
    QTemporaryDir dir;
    QString error;

    const QString shared = dir.filePath("shared.yaml");
    ASSERT_TRUE(SettingsFile::Save(*radio, shared, "/dev/ttyUSB0", false, error)) << error.toStdString();
    QFile sharedFile(shared);
    ASSERT_TRUE(sharedFile.open(QIODevice::ReadOnly));
    const QByteArray sharedText = sharedFile.readAll();
    // The setting stays in the file with a word in place of its value, so a reader can see that it
    // was left out on purpose.
    EXPECT_TRUE(sharedText.contains("  encryption_key: redacted\n")) << sharedText.toStdString();
    // keyHex is in lower case, so the text is lowered first to catch a key written in capitals.
    EXPECT_FALSE(sharedText.toLower().contains(keyHex)) << sharedText.toStdString();

    const QString secret = dir.filePath("secret.yaml");
    ASSERT_TRUE(SettingsFile::Save(*radio, secret, "/dev/ttyUSB0", true, error)) << error.toStdString();
    QFile secretFile(secret);
    ASSERT_TRUE(secretFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(secretFile.readAll().contains(QByteArray("  encryption_key: ") + keyHex));
    EXPECT_TRUE(QFileInfo(secret).permissions() & QFileDevice::ReadOwner);
    // Qt gives each class of permissions a hexadecimal digit, so 0x0077 covers group and other.
    // The octal 0077 known from chmod would test different bits.
    EXPECT_EQ(QFileInfo(secret).permissions() & 0x0077, 0) << "no group or other bits";

    // Applied to a radio with another key, "redacted" leaves that key alone; the key itself replaces it.
    std::unique_ptr<MirelDevice> other = RadioSettings::Copy(*radio);
    // The copy equals the radio in all other settings, so the plans below can concern the key
    // alone.
    ASSERT_TRUE(RadioSettings::Set(*other, "encryption_key", "00000000000000", error));
    SettingsPlan keep;
    ASSERT_TRUE(keep.Make(*other, SettingsFile::Read(shared).settings, shared));
    EXPECT_TRUE(keep.NothingToWrite()) << keep.Lines().join("\n").toStdString();
    SettingsPlan replace;
    ASSERT_TRUE(replace.Make(*other, SettingsFile::Read(secret).settings, secret));
    ASSERT_EQ(replace.Lines(), QStringList({"encryption_key: changed (not shown)"}));
    // With the key replaced, the copy is the first radio again, byte for byte.
    EXPECT_EQ(replace.Image(), radio->Memory());
}

TEST(SettingsFileTest, TextFromTheRadiosMemoryCannotAddKeysOrLines)
{
    std::unique_ptr<MirelDevice> radio = Radio("6620TQ");
    ASSERT_TRUE(radio);
    std::vector<char> image = radio->Memory();
    // Seven characters chosen for their meaning in YAML: a colon with a space, a line break, a
    // comment sign and a quote. Written without quoting or escaping they would split the value.
    const char firmware[] = "a: b\n#\"";
    std::copy(firmware, firmware + 7, image.begin() + 0x1D);
    std::unique_ptr<MirelDevice> odd(dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(image)));
    ASSERT_TRUE(odd);
    // The port name carries a line break too. Written as it is, it would add the line "channel: 1"
    // to the file.
    const QByteArray text = SettingsFile::Text(*odd, "/tmp/x\nchannel: 1", QDateTime::currentDateTimeUtc(), false);
    const SettingsFile::Content file = SettingsFile::Parse(text, "odd.yaml");
    ASSERT_TRUE(file.Ok()) << file.error.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(file.Header("firmware"), "a: b\n#\"");
    // The count notices a key added by the odd texts even when the file still parses.
    EXPECT_EQ(file.header.size(), 4u);
}

TEST(SettingsComparisonTest, NamesTheDifferingSettingsAndNeverShowsAKey)
{
    std::unique_ptr<MirelDevice> a = Radio("6620TQ");
    // The other MAC address makes it a different radio. Only two rows are expected below, so the
    // address is not among the settings compared.
    std::unique_ptr<MirelDevice> b = Radio("6620TQ", 0x02);
    ASSERT_TRUE(a && b);
    QString error;
    ASSERT_TRUE(RadioSettings::Set(*b, "channel", "30", error));
    ASSERT_TRUE(RadioSettings::Set(*b, "encryption_key", "11111111111111", error));
    // Both sides are read with their keys; a redacted key is skipped, and the second row would be
    // missing.
    const std::vector<SettingsComparison::Row> rows =
        SettingsComparison::Differences(SettingsFile::FromRadio(*a, true), SettingsFile::FromRadio(*b, true));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "channel");
    EXPECT_EQ(rows[0].a, "20");
    EXPECT_EQ(rows[0].b, "30");
    EXPECT_EQ(rows[1].name, "encryption_key");
    // The row may say that the keys differ, but the lines made for people must contain neither of
    // them.
    const QString shown = SettingsComparison::Lines(rows, "A", "B").join("\n");
    EXPECT_FALSE(shown.contains(keyHex)) << shown.toStdString();
    EXPECT_FALSE(shown.contains("11111111111111")) << shown.toStdString();

    // A redacted key is not compared, words in other spellings are the same value, and a
    // setting a file leaves out is no difference.
    const SettingsFile::Content file =
        SettingsFile::Parse("settings:\n  channel: 20\n  broadcast: OFF\n  encryption_key: redacted\n", "a.yaml");
    ASSERT_TRUE(file.Ok()) << file.error.toStdString();
    EXPECT_TRUE(SettingsComparison::Differences(file, SettingsFile::FromRadio(*a, true)).empty());
    const SettingsFile::Content other = SettingsFile::Parse("settings:\n  channel: 21\n", "b.yaml");
    const std::vector<SettingsComparison::Row> one =
        SettingsComparison::Differences(SettingsFile::FromRadio(*a, true), other);
    ASSERT_EQ(one.size(), 1u);
    // Column b belongs to the second argument, here the file with channel 21; the radio's 20 would
    // stand in a.
    EXPECT_EQ(one[0].b, "21");

    // Radios of two models: a setting only one of them has differs.
    std::unique_ptr<MirelDevice> w = Radio("WN318");
    ASSERT_TRUE(w);
    // The two models differ in more than this, the channel for one, so the row is searched for by
    // name instead of being expected at a fixed place.
    bool modem = false;
    for (const SettingsComparison::Row &row :
         SettingsComparison::Differences(SettingsFile::FromRadio(*a, true), SettingsFile::FromRadio(*w, true))) {
        if (row.name == "modem_mode") {
            modem = true;
            // The second radio is the WN318, which has no modem_mode, so its side must be marked
            // as absent. That is different from a setting a file leaves out, which gives no row.
            EXPECT_EQ(row.b, SettingsComparison::Absent);
        }
    }
    EXPECT_TRUE(modem);
}

} // namespace
