// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransportTestSupport.h"

#include "Preferences.h"
#include "SerialSettings.h"

#include <QFile>
#include <QSignalSpy>

#include <functional>
#include <sstream>

namespace {

// One row of the comparison table. The settings come from a function, so that the object is built
// inside the running test and not while the table is put together.
struct CompareCase
{
    const char *name;
    std::function<SerialSettings()> make;
    // Expected result of ==; the test derives the expected result of != from it.
    bool equalsInvalid;
};

class CompareWithInvalid : public ::testing::TestWithParam<CompareCase>
{};

// Checks both operators on every row, so that they cannot drift apart when a field is added to one
// of them.
TEST_P(CompareWithInvalid, EqualityFollowsTheComparedFields)
{
    const SerialSettings s = GetParam().make();
    EXPECT_EQ(s == SerialSettings::Invalid, GetParam().equalsInvalid);
    EXPECT_EQ(s != SerialSettings::Invalid, !GetParam().equalsInvalid);
    // Holds for every row, even for defaults that equal Invalid and for a port that does not
    // exist. Valid() therefore does not say whether a port was chosen or can be opened.
    EXPECT_TRUE(s.Valid());
}

// Each row departs from the defaults in one respect. Constructor arguments are positional, so the
// rows for later fields have to repeat the default values in front of them. "notset" differs from
// the default "NotSet" only in case, which is enough to make the two unequal.
INSTANTIATE_TEST_SUITE_P(
    Fields, CompareWithInvalid,
    ::testing::Values(
        CompareCase{"Defaults", [] { return SerialSettings(); }, true},
        CompareCase{"OtherPort", [] { return SerialSettings("COM1"); }, false},
        CompareCase{"PortNameCase", [] { return SerialSettings("notset"); }, false},
        CompareCase{"OtherBaud", [] { return SerialSettings(SerialSettings::unsetPort, 9600); }, false},
        CompareCase{"OtherDataBits",
                    [] { return SerialSettings(SerialSettings::unsetPort, 115200, QSerialPort::Data7); }, false},
        CompareCase{"OtherParity",
                    [] {
                        return SerialSettings(SerialSettings::unsetPort, 115200, QSerialPort::Data8,
                                              QSerialPort::MarkParity);
                    },
                    false},
        CompareCase{"OtherStopBits",
                    [] {
                        return SerialSettings(SerialSettings::unsetPort, 115200, QSerialPort::Data8,
                                              QSerialPort::NoParity, QSerialPort::TwoStop);
                    },
                    false},
        CompareCase{"OtherFlowControl",
                    [] {
                        return SerialSettings(SerialSettings::unsetPort, 115200, QSerialPort::Data8,
                                              QSerialPort::NoParity, QSerialPort::OneStop,
                                              QSerialPort::HardwareControl);
                    },
                    false},
        CompareCase{"OnlyStatusDiffers",
                    [] {
                        SerialSettings s;
                        // The status is left out of the comparison, so settings still equal
                        // Invalid after an error was stored in them.
                        s.Status(QSerialPort::ResourceError);
                        return s;
                    },
                    true},
        CompareCase{"OnlyOpenDiffers",
                    [] {
                        SerialSettings s;
                        // The open flag does take part: the same line settings compare unequal
                        // once one of them is marked open.
                        s.Open(true);
                        return s;
                    },
                    false},
        CompareCase{"PortThatDoesNotExist", [] { return SerialSettings("/dev/no-such-port-here"); }, false}),
    [](const ::testing::TestParamInfo<CompareCase> &info) { return std::string(info.param.name); });

// Holds both text forms of one value, because they differ in their last part.
struct TextCase
{
    const char *name;
    std::function<SerialSettings()> make;
    const char *toString;
    const char *streamed;
};

class TextForms : public ::testing::TestWithParam<TextCase>
{};

// ToString() prints the flow control as a number and leaves out the open flag; the stream operator
// prints the enumeration key and appends the flag.
TEST_P(TextForms, PrintNumbersAndFlowControlKey)
{
    const SerialSettings s = GetParam().make();
    EXPECT_EQ(s.ToString(), GetParam().toString);
    std::ostringstream os;
    os << s;
    EXPECT_EQ(os.str(), GetParam().streamed);
}

// The numbers are enumeration values, not quantities. In the last row 5 is mark parity, 3 stands
// for one and a half stop bits and 2 for software flow control.
INSTANTIATE_TEST_SUITE_P(
    Values, TextForms,
    ::testing::Values(TextCase{"Defaults", [] { return SerialSettings(); }, "NotSet: (115200,8,0,1,0)",
                               "NotSet: (115200,8,0,1,NoFlowControl) Open: 0"},
                      TextCase{"HardwareOpen",
                               [] {
                                   SerialSettings s("COM4", 9600, QSerialPort::Data8, QSerialPort::NoParity,
                                                    QSerialPort::OneStop, QSerialPort::HardwareControl);
                                   // Set so that "Open: 1" shows up in the streamed form while
                                   // ToString() stays unchanged.
                                   s.Open(true);
                                   return s;
                               },
                               "COM4: (9600,8,0,1,1)", "COM4: (9600,8,0,1,HardwareControl) Open: 1"},
                      TextCase{"MarkSevenOneAndHalfSoftware",
                               [] {
                                   return SerialSettings("/dev/ttyUSB0", 1200, QSerialPort::Data7,
                                                         QSerialPort::MarkParity, QSerialPort::OneAndHalfStop,
                                                         QSerialPort::SoftwareControl);
                               },
                               "/dev/ttyUSB0: (1200,7,5,3,2)", "/dev/ttyUSB0: (1200,7,5,3,SoftwareControl) Open: 0"}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// Works on any list of pairs and keeps the order, so the tests can compare texts and values
// separately.
template <typename List>
QStringList Texts(const List &list)
{
    QStringList out;
    for (const auto &entry : list)
        out << entry.first;
    return out;
}

template <typename List>
QList<int> Values(const List &list)
{
    QList<int> out;
    // The cast brings plain rates and the different QSerialPort enumerations to one type, so a
    // single helper serves all the lists.
    for (const auto &entry : list)
        out << int(entry.second);
    return out;
}

// List equality includes the order, so a reordered entry fails as well as a missing one. Where
// texts and values are both checked, their positions also pin which text belongs to which value.
TEST(SerialSettingsLists, FixedContentsInOfferedOrder)
{
    EXPECT_EQ(Texts(SerialSettings::PossibleBaudRates()),
              QStringList({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    EXPECT_EQ(Values(SerialSettings::PossibleBaudRates()),
              QList<int>({1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}));
    EXPECT_EQ(Values(SerialSettings::PossibleDataBits()), QList<int>({5, 6, 7, 8}));
    // Mark before Space and 1.5 between 1 and 2, against the enumeration order.
    EXPECT_EQ(Texts(SerialSettings::PossibleParity()), QStringList({"No Parity", "Even", "Odd", "Mark", "Space"}));
    EXPECT_EQ(Values(SerialSettings::PossibleParity()), QList<int>({0, 2, 3, 5, 4}));
    EXPECT_EQ(Texts(SerialSettings::PossibleStopBits()), QStringList({"1", "1.5", "2"}));
    EXPECT_EQ(Values(SerialSettings::PossibleStopBits()), QList<int>({1, 3, 2}));
    EXPECT_EQ(Texts(SerialSettings::PossibleFlowControl()), QStringList({"None", "RTS/CTS", "XON/XOFF"}));
    EXPECT_EQ(Values(SerialSettings::PossibleFlowControl()), QList<int>({0, 1, 2}));
}

// Guards against a shared list that is filled again on each request: the rates would double and
// the three flow control entries would become six.
TEST(SerialSettingsLists, RepeatedRequestsNeverGrow)
{
    const auto first = Texts(SerialSettings::PossibleBaudRates());
    for (int i = 0; i < 3; ++i) {
        // Plain auto makes a copy even if the function returns a reference.
        auto copy = SerialSettings::PossibleBaudRates();
        copy.clear(); // a caller's copy must not reach the shared list
        EXPECT_EQ(Texts(SerialSettings::PossibleBaudRates()), first);
        EXPECT_EQ(SerialSettings::PossibleFlowControl().size(), 3u);
    }
}

TEST(SerialSettingsCopy, CopiesAllFieldsButNoConnections)
{
    // Every field is given a value other than its default, so one forgotten in copying would fall
    // back to the default and be noticed.
    SerialSettings source("COM7", 57600, QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::TwoStop,
                          QSerialPort::SoftwareControl);
    source.Open(true);
    source.Status(QSerialPort::ParityError);
    QSignalSpy sourceSpy(&source, &SerialSettings::SettingsChanged);

    SerialSettings copy(source);
    EXPECT_EQ(copy, source);
    // Checked on its own because equality ignores the status.
    EXPECT_EQ(copy.Status(), QSerialPort::ParityError);
    // A QObject parent owns its children, so a copy must start without one.
    EXPECT_EQ(copy.parent(), nullptr);

    SerialSettings assigned;
    assigned = source;
    EXPECT_EQ(assigned, source);
    EXPECT_EQ(assigned.Status(), QSerialPort::ParityError);

    // The copy does not carry the spy's connection with it.
    copy.ImportSettings(SerialSettings("COM8"));
    // Only the source is watched. A count above zero would mean that importing into the copy was
    // announced through the source.
    EXPECT_EQ(sourceSpy.count(), 0);
    EXPECT_EQ(source.PortName(), "COM7");
}

// ImportSettings has to store the values with or without a listener; a connected one gets exactly
// one signal for each import.
TEST(SerialSettingsImport, AnnouncesOnlyToConnectedReceivers)
{
    SerialSettings quiet;
    quiet.ImportSettings(SerialSettings("COM2", 4800));
    EXPECT_EQ(quiet.PortName(), "COM2");
    EXPECT_EQ(quiet.Baud(), 4800);

    SerialSettings watched;
    SerialSettings seen;
    int calls = 0;
    QObject::connect(&watched, &SerialSettings::SettingsChanged, [&](const SerialSettings &s) {
        // Keeps a copy, since the reference is the sender's own.
        seen = s;
        ++calls;
    });
    SerialSettings wanted("COM3", 9600, QSerialPort::Data8, QSerialPort::MarkParity);
    watched.ImportSettings(wanted);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, wanted);
    EXPECT_EQ(watched, wanted);

    // Plain assignment announces nothing.
    watched = SerialSettings("COM5");
    // The count stays at the 1 from the import, so code that needs listeners told must use
    // ImportSettings and not assignment.
    EXPECT_EQ(calls, 1);
}

// Extra device paths (pseudo-terminal links) join the reported ports while they exist.
class ExtraPorts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its pseudo-terminal or links.
        ASSERT_TRUE(pty.Ok());
        link = dir.path() + "/RadioLink";
        gone = dir.path() + "/GoneLink";
        ASSERT_TRUE(QFile::link(pty.SlavePath(), link));
        // A link may be created to a target that does not exist; this one dangles from the start.
        ASSERT_TRUE(QFile::link(dir.path() + "/nothing-here", gone));
        // Four entries of which one should survive: a dangling link, the good link, a path that
        // was never there, and the good link again.
        Preferences::Instance().ExtraPorts({gone, link, dir.path() + "/missing", link});
    }
    // The preference object is shared by the whole process, so the paths must not stay behind for
    // other tests.
    void TearDown() override { Preferences::Instance().ExtraPorts({}); }

    // Kept open for the length of a test, as the good link needs a living target. Members are
    // destroyed in reverse order, so the directory with the links goes first.
    PtyPair pty;
    QTemporaryDir dir;
    QString link;
    QString gone;
};

TEST_F(ExtraPorts, ExistingLinksListedOnceAfterReportedPorts)
{
    const QList<QString> ports = SerialSettings::AvailableSerialPorts();
    EXPECT_EQ(ports.count(link), 1);
    EXPECT_FALSE(ports.contains(gone));
    EXPECT_FALSE(ports.contains(dir.path() + "/missing"));
    // The machine's real ports are unknown to the test, so the expected size is computed: with two
    // reported ports the list must hold three entries, the link last.
    const int reported = SerialSettings::AvailableSerialPortsInfo().size();
    ASSERT_EQ(ports.size(), reported + 1);
    EXPECT_EQ(ports.last(), link);
}

TEST_F(ExtraPorts, AvailabilityIsExactAndCaseSensitive)
{
    EXPECT_TRUE(SerialSettings::IsPortAvailable(link));
    EXPECT_FALSE(SerialSettings::IsPortAvailable(link.toLower()));
    EXPECT_FALSE(SerialSettings::IsPortAvailable(gone));
    // Runs zero times on a machine without serial ports; the checks on the links above hold there
    // too.
    for (const QSerialPortInfo &info : SerialSettings::AvailableSerialPortsInfo()) {
        EXPECT_TRUE(SerialSettings::IsPortAvailable(info.portName()));
        // A name that is already all lower case would be found again under its lower-case form, so
        // the negative check applies only to names with a capital, such as ttyS0.
        if (info.portName() != info.portName().toLower()) {
            EXPECT_FALSE(SerialSettings::IsPortAvailable(info.portName().toLower()));
        }
    }
}

TEST_F(ExtraPorts, VanishedLinkDropsOut)
{
    // A link whose device goes away (an unplugged adapter). A plain file stands in for the
    // device: a closed pty's number may be handed straight to another test running meanwhile.
    const QString device = dir.path() + "/device";
    const QString unplugged = dir.path() + "/UnpluggedLink";
    {
        // The inner block closes the file before it is linked and later removed.
        QFile file(device);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(device, unplugged));
    // Replaces the list from SetUp and keeps the good link in it as a control.
    Preferences::Instance().ExtraPorts({unplugged, link});
    ASSERT_TRUE(SerialSettings::IsPortAvailable(unplugged));
    // Only the target goes; the link itself stays and now dangles, as after pulling an adapter.
    ASSERT_TRUE(QFile::remove(device));
    EXPECT_FALSE(SerialSettings::IsPortAvailable(unplugged));
    EXPECT_FALSE(SerialSettings::AvailableSerialPorts().contains(unplugged));
    // The other link is unaffected. The list was not set again in between, so existence has to be
    // looked up at each call and not just when the paths are stored.
    EXPECT_TRUE(SerialSettings::IsPortAvailable(link));
}

} // namespace

TRANSPORT_TEST_MAIN()
