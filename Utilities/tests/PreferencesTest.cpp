// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnvironment.h"

#include "Preferences.h"

#include <QFile>

#include <cmath>
#include <functional>

namespace {

// Each test gets its own settings file with the given INI text.
void UseSettings(const std::string &ini)
{
    // Made first so that its own first read does not count as this file's read.
    Preferences::Instance();
    // The counter lives as long as the process, so each call writes a new file: settings-1.ini,
    // then settings-2.ini. A test that calls this twice never reads its first file again.
    static int counter = 0;
    const QString path =
        QString::fromStdString(TempDataEnvironment::Path()) + QString("/settings-%1.ini").arg(++counter);
    QFile file(path);
    // A failed ASSERT leaves only this helper, not the test that called it. The variable is then
    // not switched, and the test goes on with the settings of an earlier one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini.c_str());
    // Closing flushes the buffered text to disk. Without it the Reload below could find an empty
    // file and report defaults.
    file.close();
    // The path has to be in the environment before Reload runs. It stays there after the test, so
    // a test that depends on stored values calls UseSettings itself.
    qputenv("TUNEWRIGHT_SETTINGS_FILE", path.toUtf8());
    Preferences::Instance().Reload();
}

// Sets an environment variable for one test.
class EnvGuard
{
public:
    EnvGuard(const char *name, const char *value) : m_name(name) { qputenv(name, value); }
    ~EnvGuard()
    {
        // The variable is removed, not put back to an earlier value, so the guard suits names that
        // are unset outside the test. The Reload that follows runs without it.
        qunsetenv(m_name);
        Preferences::Instance().Reload();
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char *m_name;
};

} // namespace

TEST(Preferences, DefaultsWithoutStoredValues)
{
    UseSettings("");
    const Preferences &p = Preferences::Instance();
    EXPECT_FALSE(p.AdvancedFeatures());
    EXPECT_FALSE(p.Trace());
    EXPECT_FALSE(p.HideSettings());
    EXPECT_TRUE(p.IgnoredPorts().isEmpty());
    EXPECT_EQ(p.CommTimeout(), 400);
    EXPECT_FLOAT_EQ(p.CommTimeoutFactor(), 2.0f);
}

TEST(Preferences, StoredValuesAreRead)
{
    // Trace=1 counts as true just as the word does, and the blank after the comma in IgnoredPorts
    // must not end up in the second port name.
    UseSettings("[General]\nAdvancedFeatures=true\nTrace=1\nIgnoredPorts=/dev/ttyS0, /dev/ttyS1\n"
                "CommTimeout=250\nCommTimeoutFactor=2.5\n");
    const Preferences &p = Preferences::Instance();
    EXPECT_TRUE(p.AdvancedFeatures());
    EXPECT_TRUE(p.Trace());
    EXPECT_EQ(p.IgnoredPorts(), QStringList({"/dev/ttyS0", "/dev/ttyS1"}));
    EXPECT_EQ(p.CommTimeout(), 250);
    EXPECT_FLOAT_EQ(p.CommTimeoutFactor(), 2.5f);
}

TEST(Preferences, MalformedValueFallsBackWithALogLine)
{
    struct Case
    {
        const char *key;
        const char *value;
        // A function and not a plain bool, because the table is built before the loop writes any
        // settings file. The getter has to run after UseSettings.
        std::function<bool()> isDefault;
    };
    const Case cases[] = {
        {"CommTimeout", "abc", [] { return Preferences::Instance().CommTimeout() == 400; }},
        {"CommTimeout", "-5", [] { return Preferences::Instance().CommTimeout() == 400; }},
        {"CommTimeoutFactor", "fast", [] { return Preferences::Instance().CommTimeoutFactor() == 2.0f; }},
        {"CommTimeoutFactor", "0", [] { return Preferences::Instance().CommTimeoutFactor() == 2.0f; }},
        {"Trace", "maybe", [] { return !Preferences::Instance().Trace(); }},
        {"AdvancedFeatures", "2", [] { return !Preferences::Instance().AdvancedFeatures(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The capture remembers how many lines the log has now, so it must be made before
        // UseSettings, whose Reload writes the line looked for.
        LogCapture log;
        UseSettings(std::string("[General]\n") + c.key + "=" + c.value + "\n");
        EXPECT_TRUE(c.isDefault());
        const auto lines = log.NewLines();
        // Exactly one line: the getter has already been called by isDefault, so logging again on
        // each read would fail here. The ASSERT also guards lines[0], and a failure ends the test
        // with the remaining cases unrun.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("[Error] Preferences: malformed value '" + std::string(c.value) + "' for " + c.key),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find(" L"), std::string::npos) << lines[0];
    }
}

// One stored value each: the value used, and what the user is told about it (nothing
// for a value that is taken; the key, the value, the file, why and the default otherwise).
struct StoredCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as googletest requires.
    const char *name;
    const char *key;
    const char *value;
    // Gives the value as text, so that whole numbers, factors and switches fit into one table.
    std::function<QString()> used;
    // In a refused row this is also the default quoted in the message, so it must be spelled just
    // as the message prints it: "2", not "2.0".
    const char *expectedUse;
    const char *why; // empty: accepted without a word
};

// Found by googletest through the parameter's type. Failures then show the case name instead of a
// dump of the struct's bytes.
void PrintTo(const StoredCase &c, std::ostream *os)
{
    *os << c.name;
}

class PreferenceValueTest : public ::testing::TestWithParam<StoredCase>
{};

TEST_P(PreferenceValueTest, OutOfRangeValuesAreRefusedWithAMessage)
{
    const StoredCase &c = GetParam();
    UseSettings(std::string("[General]\n") + c.key + "=" + c.value + "\n");
    const Preferences &p = Preferences::Instance();
    EXPECT_EQ(c.used(), QString(c.expectedUse));
    const QStringList problems = p.Problems();
    // An accepted row stops here, since its expectedUse is the stored value and not a default that
    // a message could quote.
    if (std::string(c.why).empty()) {
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        return;
    }
    // Must be an ASSERT, because first() below may not be called on an empty list.
    ASSERT_EQ(problems.size(), 1);
    // UseSettings picks the file name itself, so the path is read back from the variable it set.
    const QString file = QString::fromLocal8Bit(qgetenv("TUNEWRIGHT_SETTINGS_FILE"));
    // The whole sentence is compared. For CommTimeout=99 it reads "preference CommTimeout=99 in",
    // the path, "is out of range (100 to 60000 milliseconds); the default 400 is used".
    EXPECT_EQ(problems.first(),
              QStringLiteral("preference %1=%2 in %3 %4; the default %5 is used")
                  .arg(QString(c.key), QString(c.value), file, QString(c.why), QString(c.expectedUse)));
}

// These getters look up Preferences when called, not when the table is built, so each sees the
// file its own test has just loaded.
const auto commTimeout = [] { return QString::number(Preferences::Instance().CommTimeout()); };
const auto factor = [] { return QString::number(double(Preferences::Instance().CommTimeoutFactor())); };
const auto trace = [] { return QString(Preferences::Instance().Trace() ? "true" : "false"); };
const auto remember = [] { return QString(Preferences::Instance().RememberLineSettings() ? "true" : "false"); };

INSTANTIATE_TEST_SUITE_P(
    Stored, PreferenceValueTest,
    ::testing::Values(
        StoredCase{"TimeoutZero", "CommTimeout", "0", commTimeout, "400",
                   "is out of range (100 to 60000 milliseconds)"},
        StoredCase{"TimeoutTooShort", "CommTimeout", "99", commTimeout, "400",
                   "is out of range (100 to 60000 milliseconds)"},
        StoredCase{"TimeoutShortest", "CommTimeout", "100", commTimeout, "100", ""},
        StoredCase{"TimeoutLongest", "CommTimeout", "60000", commTimeout, "60000", ""},
        StoredCase{"TimeoutTooLong", "CommTimeout", "60001", commTimeout, "400",
                   "is out of range (100 to 60000 milliseconds)"},
        StoredCase{"TimeoutNegative", "CommTimeout", "-5", commTimeout, "400",
                   "is out of range (100 to 60000 milliseconds)"},
        StoredCase{"TimeoutNotANumber", "CommTimeout", "fast", commTimeout, "400",
                   "is not a whole number of milliseconds"},
        StoredCase{"TimeoutFraction", "CommTimeout", "250.5", commTimeout, "400",
                   "is not a whole number of milliseconds"},
        StoredCase{"FactorZero", "CommTimeoutFactor", "0", factor, "2", "is out of range (above 0, at most 100)"},
        StoredCase{"FactorHuge", "CommTimeoutFactor", "1000", factor, "2", "is out of range (above 0, at most 100)"},
        StoredCase{"FactorGood", "CommTimeoutFactor", "1.5", factor, "1.5", ""},
        StoredCase{"FactorWord", "CommTimeoutFactor", "double", factor, "2", "is not a number"},
        StoredCase{"TraceMaybe", "Trace", "maybe", trace, "false", "is neither true nor false"},
        StoredCase{"TraceYes", "Trace", "yes", trace, "true", ""},
        StoredCase{"RememberTwo", "RememberLineSettings", "2", remember, "true", "is neither true nor false"}),
    [](const ::testing::TestParamInfo<StoredCase> &info) { return std::string(info.param.name); });

TEST(Preferences, GoodValuesAfterBadOnesLeaveNoProblems)
{
    // Two bad values give two entries. The next file has neither of them, and the list must be
    // empty again: Reload starts it afresh and does not add to it.
    UseSettings("[General]\nCommTimeout=0\nTrace=maybe\n");
    EXPECT_EQ(Preferences::Instance().Problems().size(), 2);
    UseSettings("[General]\nCommTimeout=250\n");
    EXPECT_TRUE(Preferences::Instance().Problems().isEmpty());
}

TEST(Preferences, SettersAreStoredAndReadBack)
{
    UseSettings("");
    Preferences &p = Preferences::Instance();
    p.CommTimeout(321);
    p.CommTimeoutFactor(3.5f);
    p.Trace(true);
    p.IgnoredPorts({"/dev/ttyS4"});
    // Reload reads the file again, so the checks below pass only if the setters wrote their values
    // there and not just to memory.
    p.Reload();
    EXPECT_EQ(p.CommTimeout(), 321);
    EXPECT_FLOAT_EQ(p.CommTimeoutFactor(), 3.5f);
    EXPECT_TRUE(p.Trace());
    EXPECT_EQ(p.IgnoredPorts(), QStringList({"/dev/ttyS4"}));
}

TEST(Preferences, ExtraPortsFromEnvironmentThenStoredWithoutDuplicates)
{
    // Set before UseSettings, so that the variable is already in place when the settings are
    // reloaded.
    EnvGuard env("TUNEWRIGHT_EXTRA_PORTS", "/dev/pts/7::/dev/pts/8:/dev/pts/7");
    UseSettings("[General]\nExtraPorts=/dev/pts/8, /dev/pts/9\n");
    Preferences &p = Preferences::Instance();
    // The environment gives 7, an empty entry, 8 and 7 again. The empty entry and the repeat are
    // dropped, then the stored 8 is skipped as known and 9 is added: 7, 8, 9.
    EXPECT_EQ(p.ExtraPorts(), QStringList({"/dev/pts/7", "/dev/pts/8", "/dev/pts/9"}));
    // Already in the list, so nothing changes. The new port after it goes to the end and shows
    // without a Reload.
    p.AddExtraPort("/dev/pts/9");
    p.AddExtraPort("/dev/pts/10");
    EXPECT_EQ(p.ExtraPorts(), QStringList({"/dev/pts/7", "/dev/pts/8", "/dev/pts/9", "/dev/pts/10"}));
}
