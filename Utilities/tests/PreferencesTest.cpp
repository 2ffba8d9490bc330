#include "TestEnvironment.h"

#include "Preferences.h"

#include <QFile>

#include <cmath>

namespace {

// Each test gets its own settings file with the given INI text.
void UseSettings(const std::string &ini)
{
    // Made first so that its own first read does not count as this file's read.
    Preferences::Instance();
    static int counter = 0;
    const QString path = QString::fromStdString(TempDataEnvironment::Path()) +
                         QString("/settings-%1.ini").arg(++counter);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini.c_str());
    file.close();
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
        qunsetenv(m_name);
        Preferences::Instance().Reload();
    }

private:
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
    struct Case { const char *key; const char *value; std::function<bool()> isDefault; };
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
        LogCapture log;
        UseSettings(std::string("[General]\n") + c.key + "=" + c.value + "\n");
        EXPECT_TRUE(c.isDefault());
        const auto lines = log.NewLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("[Error] Preferences: malformed value '" + std::string(c.value) + "' for " + c.key),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find(" L"), std::string::npos) << lines[0];
    }
}

TEST(Preferences, SettersAreStoredAndReadBack)
{
    UseSettings("");
    Preferences &p = Preferences::Instance();
    p.CommTimeout(321);
    p.CommTimeoutFactor(3.5f);
    p.Trace(true);
    p.IgnoredPorts({"/dev/ttyS4"});
    p.Reload();
    EXPECT_EQ(p.CommTimeout(), 321);
    EXPECT_FLOAT_EQ(p.CommTimeoutFactor(), 3.5f);
    EXPECT_TRUE(p.Trace());
    EXPECT_EQ(p.IgnoredPorts(), QStringList({"/dev/ttyS4"}));
}

TEST(Preferences, ExtraPortsFromEnvironmentThenStoredWithoutDuplicates)
{
    EnvGuard env("TUNEWRIGHT_EXTRA_PORTS", "/dev/pts/7::/dev/pts/8:/dev/pts/7");
    UseSettings("[General]\nExtraPorts=/dev/pts/8, /dev/pts/9\n");
    Preferences &p = Preferences::Instance();
    EXPECT_EQ(p.ExtraPorts(), QStringList({"/dev/pts/7", "/dev/pts/8", "/dev/pts/9"}));
    p.AddExtraPort("/dev/pts/9");
    p.AddExtraPort("/dev/pts/10");
    EXPECT_EQ(p.ExtraPorts(), QStringList({"/dev/pts/7", "/dev/pts/8", "/dev/pts/9", "/dev/pts/10"}));
}
