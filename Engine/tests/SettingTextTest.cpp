// SPDX-License-Identifier: GPL-3.0-or-later
// The words a radio's settings and its query's state reach people as.
#include "ParametersList.h"
#include <tunewright/engine/SettingText.h>

#include <QSerialPort>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Compares the words SettingText returns with the expected ones. Its functions are reached through
// small adapters that share the signature QString(int), so that one table of Case rows can hold a
// function pointer beside each value. Query states are looked up by name instead of number and
// therefore have a table and a loop of their own. Both tables include values that are not known,
// which have to come back as words too.
struct Case
{
    const char *what;
    QString (*turn)(int);
    int value;
    const char *words;
};

// Names the case in the test's name and failures, not its bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.what;
}

// The table holds only ints, so 0 stands for off and any other value for on.
QString SwitchOf(int value)
{
    return SettingText::Switch(value != 0);
}
QString ParityOf(int value)
{
    return SettingText::Parity(value != 0);
}
// The value is passed on unchecked, so 7 reaches FlowControl and comes back as "Unknown (7)".
QString FlowOf(int value)
{
    return SettingText::FlowControl(value);
}
// An unknown role gives the bare word, without the number that flow control adds.
QString RoleOf(int value)
{
    return SettingText::Role(value);
}

class SettingTextTest : public ::testing::TestWithParam<Case>
{};

TEST_P(SettingTextTest, ValueReadsAsWords)
{
    const Case &c = GetParam();
    EXPECT_EQ(c.turn(c.value).toStdString(), std::string(c.words)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingTextTest,
    ::testing::Values(Case{"switch on", SwitchOf, 1, "Enabled"}, Case{"switch off", SwitchOf, 0, "Disabled"},
                      Case{"parity on", ParityOf, 1, "Enabled"}, Case{"parity off", ParityOf, 0, "Disabled"},
                      Case{"no flow control", FlowOf, QSerialPort::NoFlowControl, "None"},
                      Case{"hardware flow control", FlowOf, QSerialPort::HardwareControl, "RTS/CTS"},
                      Case{"software flow control", FlowOf, QSerialPort::SoftwareControl, "XON/XOFF"},
                      Case{"flow control out of range", FlowOf, 7, "Unknown (7)"},
                      Case{"client", RoleOf, ParametersList::roleClient, "Client"},
                      Case{"server", RoleOf, ParametersList::roleServer, "Server"},
                      Case{"peer", RoleOf, ParametersList::rolePeer, "Peer"},
                      Case{"role out of range", RoleOf, 9, "Unknown"}),
    [](const ::testing::TestParamInfo<Case> &info) {
        // Test names may hold only letters, digits and underscores, so "switch on" becomes
        // switch_on. Descriptions that differ only in other characters would end up with the same
        // name.
        std::string name = info.param.what;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(SettingText, QueryStatesReadAsWhatTheRadioIsDoing)
{
    const struct
    {
        const char *state;
        const char *words;
    } table[] = {
        {"MirelUnknown", "Searching"},
        {"MirelError", "Not answering"},
        {"MirelReset", "Restarting"},
        {"Contacted", "Answering"},
        {"Found", "Found"},
        {"WasFound", "Found"},
        {"MirelConfigure", "Being configured"},
        {"MirelLoopback", "Loopback test"},
        {"Abort", "Stopped"},
        {"", "Unknown"},
        {"SomethingNew", "Unknown"},
    };
    // The rows share one test, so a failure prints the state to tell which row it was, and
    // EXPECT_EQ lets the remaining rows run.
    for (const auto &row : table)
        EXPECT_EQ(SettingText::QueryState(row.state).toStdString(), std::string(row.words)) << row.state;
}

} // namespace
