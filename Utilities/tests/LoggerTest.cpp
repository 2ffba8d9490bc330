// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnvironment.h"

#include "EventLogger.h"
#include "LoggerTS.h"
#include "UtilitiesLog.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Restores the route's rules and its standard error sink after a test changes them.
class RouteGuard
{
public:
    // The settings are read on entry and written back by the destructor, which also runs when a
    // failed ASSERT leaves the test early.
    RouteGuard() : m_trace(LogRoute::Trace()), m_events(LogRoute::Events()), m_echo(LogRoute::ErrorSink()) {}
    ~RouteGuard()
    {
        LogRoute::Trace(m_trace);
        LogRoute::Events(m_events);
        LogRoute::ErrorSink(m_echo);
    }

private:
    bool m_trace;
    bool m_events;
    bool m_echo;
};

int g_built = 0;
// Counts how often a log argument is evaluated; the number returned also shows up in the line
// itself.
int Built()
{
    return ++g_built;
}

Q_LOGGING_CATEGORY(lcElsewhere, "elsewhere.test")

} // namespace

TEST(LogRoute, WritesWhatTheRulesLetPassAndErrorsAlways)
{
    RouteGuard guard;
    struct Case
    {
        bool trace;
        bool events;
        int kind;
        bool written;
    };
    // The columns are trace, events, kind and whether a line is expected. Device lines follow
    // events alone, trace lines follow trace alone, and an error passes with both off.
    const Case cases[] = {
        {false, false, logError, true}, // errors cannot be switched off
        {true, true, logError, true},    {false, false, logDevice, false}, {false, true, logDevice, true},
        {true, false, logDevice, false}, {false, true, logTrace, false},   {true, false, logTrace, true},
        {true, true, logTrace, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        LogRoute::Trace(c.trace);
        LogRoute::Events(c.events);
        // A new capture for each case, so that the expected number is 0 or 1 and not a running
        // total.
        LogCapture log;
        const std::string text = "filter case " + std::to_string(++n);
        TW_LOG_TEXT(lcFiles, c.kind, text);
        const auto lines = log.NewLines();
        // Must be an ASSERT: lines[0] is read below and does not exist in an empty result.
        ASSERT_EQ(lines.size(), c.written ? 1u : 0u) << text;
        if (c.written) {
            EXPECT_TRUE(EndsWith(lines[0], "[" + GetStringLogCategory(c.kind) + "] " + text)) << lines[0];
        }
    }
}

// The rules are Qt's own: a category's levels follow Trace and Events, and a category
// outside the program's is left to Qt.
TEST(LogRoute, TraceAndEventsAreCategoryRules)
{
    RouteGuard guard;
    for (const bool on : {true, false}) {
        LogRoute::Trace(on);
        // The two rules are set opposite to each other, so a level tied to the wrong one is
        // noticed: with `on` true, debug must be on and info off.
        LogRoute::Events(!on);
        for (const QLoggingCategory *category : {&lcFiles(), &lcPrefs(), &lcMemory()}) {
            EXPECT_EQ(category->isDebugEnabled(), on) << category->categoryName();
            EXPECT_EQ(category->isInfoEnabled(), !on) << category->categoryName();
        }
        // Holds in the round with events off too, which shows that the rule does not reach a
        // foreign category.
        EXPECT_TRUE(lcElsewhere().isInfoEnabled());
    }
}

TEST(LogRoute, MacroBuildsLinesOnlyWhenEnabledAndAddsLineNumber)
{
    RouteGuard guard;
    LogRoute::Trace(false);
    LogRoute::Events(true);
    // The counter is global, so it is reset before the macro's evaluations are counted.
    g_built = 0;
    {
        LogCapture log;
        TW_LOG(lcPrefs, logTrace, "trace " << Built());
        // Zero shows that a disabled line does not even evaluate its arguments.
        EXPECT_EQ(g_built, 0);
        EXPECT_TRUE(log.NewLines().empty());
    }
    LogCapture log;
    // The macro call must start on the very next line, because its starting line is the number
    // expected after the L.
    const int line = __LINE__ + 1;
    TW_LOG(lcPrefs, logDevice,
           "device " << Built() << " port "
                     << "/dev/pts/3");
    // Exactly 1: the enabled line evaluates its argument once, not once for the test and again for
    // the text.
    EXPECT_EQ(g_built, 1);
    const auto lines = log.NewLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(EndsWith(lines[0], "tunewright.prefs [General] device 1 port /dev/pts/3 L" + std::to_string(line)))
        << lines[0];
}

// Only the program's categories go to its log; what Qt or a test says goes where it went before.
TEST(LogRoute, OtherCategoriesStayOutOfTheLog)
{
    RouteGuard guard;
    // With the sink on, the program's own line also appears on standard error and can be compared
    // with the foreign one there.
    LogRoute::ErrorSink(true);
    LogCapture log;
    ::testing::internal::CaptureStderr();
    qCInfo(lcElsewhere) << "not ours";
    qCInfo(lcMemory) << "ours";
    const std::string err = ::testing::internal::GetCapturedStderr();
    const auto lines = log.NewLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(EndsWith(lines[0], "[General] ours")) << lines[0];
    EXPECT_NE(err.find("tunewright.memory [General] ours\n"), std::string::npos) << err;
    // The foreign line must still come out, but without the [General] tag, which marks the
    // program's own format.
    EXPECT_NE(err.find("not ours"), std::string::npos) << err;
    EXPECT_EQ(err.find("[General] not ours"), std::string::npos) << err;
}

TEST(LogRoute, StandardErrorOnlyWhenItsSinkIsOn)
{
    RouteGuard guard;
    for (const bool echo : {false, true}) {
        LogRoute::ErrorSink(echo);
        LogCapture log;
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        TW_LOG_TEXT(lcFiles, logError, "echo " << echo);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The log gets its line in both rounds; the sink decides only about the copy.
        EXPECT_EQ(log.NewLines().size(), 1u);
        EXPECT_EQ(out, "");
        // The bool is streamed as 0 or 1, so the round with the sink on expects "echo 1".
        EXPECT_EQ(err, echo ? "tunewright.files [Error] echo 1\n" : "") << err;
    }
}

TEST(LoggerTS, LogLivesInTheChosenFolder)
{
    const std::string location = LoggerTS::Instance().LogLocation();
    // rfind with position 0 can match only at the start, so a result of 0 means that the path
    // begins with the test folder.
    EXPECT_EQ(location.rfind(TempDataEnvironment::Path(), 0), 0u) << location;
    // An error line is used because the rules cannot hold it back, so the file must exist
    // afterwards.
    TW_LOG(lcFiles, logError, "where am I");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(location)));
}

// Text from a radio or a file goes into log lines: a line end in it cannot forge a line,
// neither in the file nor in the copy on standard error (portwise --verbose).
TEST(LoggerTS, ControlCharactersCannotStartALineOfTheirOwn)
{
    RouteGuard guard;
    const LogCapture capture;
    LogRoute::ErrorSink(true);
    ::testing::internal::CaptureStderr();
    // Covers a line feed inside the text and one at its end, a carriage return, an escape and a
    // delete. The blank after \x7f is needed: in \x7fend the compiler would take the e for another
    // hex digit.
    TW_LOG_TEXT(lcFiles, logError, "Found WN318\n2026-01-01 00:00:00.000 [Error] forged\r\x1b[2J\x7f end\n");
    const std::string echoed = ::testing::internal::GetCapturedStderr();
    // The inner line feed turns into the four characters \x0A, while the one at the very end is
    // dropped.
    const std::string escaped = "Found WN318\\x0A2026-01-01 00:00:00.000 [Error] forged\\x0D\\x1B[2J\\x7F end";
    const std::vector<std::string> lines = capture.NewLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(EndsWith(lines[0], escaped)) << lines[0];
    EXPECT_EQ(echoed, "tunewright.files [Error] " + escaped + "\n");
    const QFileInfo log(QString::fromStdString(LoggerTS::Instance().LogLocation()));
    // The mask leaves only the read bits of group and others, and neither may be set.
    EXPECT_EQ(log.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST(EventLogger, HiddenBytesAreShownAsStars)
{
    EventLogger &traffic = EventLogger::Instance();
    const std::string dir = TempDataEnvironment::Path() + "/Traffic";
    traffic.Location("Secret", dir);
    // The first flag chooses RX over TX, the second hex over characters. The list hides the third
    // and fourth byte.
    traffic.WriteToLog(std::string(), {'\xCC', '\x80', '\x12', '\x34'}, true, true, {false, false, true, true});
    // Three flags for four bytes: the byte without a flag is shown, hence "***!".
    traffic.WriteToLog(std::string(), {'k', 'e', 'y', '!'}, false, false, {true, true, true});
    // Needed before the file is read back, so that both lines are in it.
    traffic.Flush();
    std::ifstream file(traffic.Location());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(EndsWith(lines[0], " RX 4: CC 80 ** **")) << lines[0];
    EXPECT_TRUE(EndsWith(lines[1], " TX 4: ***!")) << lines[1];
    const QFileInfo log(QString::fromStdString(traffic.Location()));
    EXPECT_EQ(log.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST(EventLogger, NameDoesNotGrowWhenThePortRepeats)
{
    EventLogger &traffic = EventLogger::Instance();
    const std::string dir = TempDataEnvironment::Path() + "/Traffic";
    traffic.Location("Traffic", dir);
    for (const char *port : {"/dev/pts/3", "ttyUSB0", "COM3"}) {
        // Goes back to the bare name for each port, so that one port's suffix does not carry over
        // to the next.
        traffic.Location("Traffic", dir);
        traffic.Name(traffic.Name() + "." + port, "");
        // The name after adding the port once; adding it three more times must not change it.
        const std::string first = traffic.Name();
        for (int i = 0; i < 3; ++i)
            traffic.Name(traffic.Name() + "." + port, "");
        EXPECT_EQ(traffic.Name(), first) << port;
        // A port such as /dev/pts/3 brings slashes, which in a file name would point into other
        // folders.
        EXPECT_EQ(first.find('/'), std::string::npos) << first;
        EXPECT_EQ(first.rfind("Traffic.", 0), 0u) << first;
    }
}

TEST(EventLogger, WritesTrafficLinesIntoItsLocation)
{
    EventLogger &traffic = EventLogger::Instance();
    const std::string dir = TempDataEnvironment::Path() + "/Traffic";
    traffic.Location("Wire", dir);
    EXPECT_EQ(traffic.Location(), dir + "/Wire.log");
    // The 00 must not end the line early, and FF must print as two digits although it is negative
    // where char is signed.
    traffic.WriteToLog({'\xCC', '\x43', '\x00', '\xFF'}, false, true);
    traffic.WriteToLog({'O', 'K', '\r'}, true, false);
    traffic.Flush();
    std::ifstream file(traffic.Location());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(EndsWith(lines[0], " TX 4: CC 43 00 FF")) << lines[0];
    // The carriage return is shown as a dot but still counts, so the length is 3.
    EXPECT_TRUE(EndsWith(lines[1], " RX 3: OK.")) << lines[1];
}

// Each port gets a log of its own, named by that port alone, however many ports were
// opened before it: the 18th of a row of long temporary paths is written like the first.
TEST(EventLogger, EachPortHasItsOwnLogNamedByThePortAlone)
{
    EventLogger &traffic = EventLogger::Instance();
    const std::string dir = TempDataEnvironment::Path() + "/PerPort";
    traffic.Location("Traffic", dir);
    std::vector<std::string> ports;
    // Each path repeats its own letter 40 times, from a for 0 to r for 17, so the paths are long
    // and all differ.
    for (int i = 0; i < 18; ++i)
        ports.push_back("/tmp/mirelsim-" + std::string(40, 'a' + i) + "/radio" + std::to_string(i));
    ports.push_back("/dev/ttyUSB0");
    // 5 + 300 + 5 = 310 characters, more than the 255 bytes that common Linux file systems allow
    // for one file name.
    ports.push_back("/tmp/" + std::string(300, 'z') + "/deep");
    // The first four characters serve as the traffic, "/tmp" or "/dev", and come back in the line
    // checked below.
    for (const std::string &port : ports)
        traffic.WriteToLog(port, std::vector<char>(port.begin(), port.begin() + 4), false, false);
    traffic.Flush();

    // Slashes become underscores, so /dev/ttyUSB0 turns into _dev_ttyUSB0 between the base name
    // and the extension.
    EXPECT_EQ(traffic.Location("/dev/ttyUSB0"), dir + "/Traffic._dev_ttyUSB0.log");
    for (const std::string &port : ports) {
        const std::string path = traffic.Location(port);
        const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        EXPECT_LT(name.size(), 200u) << name;
        EXPECT_EQ(name.rfind("Traffic.", 0), 0u) << name;
        std::ifstream file(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        // Exactly one line per file also proves that no two ports share one, as a shared file
        // would hold two.
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_TRUE(EndsWith(lines[0], " TX 4: " + port.substr(0, 4))) << lines[0];
    }
    // The same port always lands in the same file; another port never does.
    EXPECT_EQ(traffic.Location(ports[3]), traffic.Location(ports[3]));
    EXPECT_NE(traffic.Location(ports[3]), traffic.Location(ports[4]));
    // Index 19 is the path with 300 z's, after 18 long paths and /dev/ttyUSB0. The other has 301,
    // so names merely cut to length would be the same.
    EXPECT_NE(traffic.Location(ports[19]), traffic.Location("/tmp/" + std::string(301, 'z') + "/deep"));
}
