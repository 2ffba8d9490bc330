// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-check against Portwise: the images the simulator builds must be taken
// by the real device factory for the right model and settings, and its profile
// files must read back with the real profile reader. The simulator itself does
// not link Portwise; only this test does.

#include "SimHarness.h"

#include "DeviceFactory.h"
#include "MirelDevice.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FactoryCase
{
    const char *model;
    int baud;
    bool parity;
    const char *role;
};

const FactoryCase kCases[] = {
    {"TQ6620", 9600, false, "server"},   {"PK6620", 57600, true, "client"},  {"TQ6680", 1200, true, "client"},
    {"PK6680", 115200, false, "client"}, {"HJ5530", 230400, true, "server"}, {"WN318", 9600, true, "client"},
    {"PK318", 38400, false, "server"},   {"HJ7750", 4800, true, "server"},   {"PK7750", 19200, false, "client"},
};

class FactoryRecognitionTest : public ::testing::TestWithParam<FactoryCase>
{
public:
    static void SetUpTestSuite()
    {
        sim = new SimHarness;
        QList<SimHarness::Radio> radios;
        int n = 0;
        for (const FactoryCase &c : kCases) {
            SimHarness::Radio r;
            r.name = c.model;
            r.model = c.model;
            r.baud = c.baud;
            r.parity = c.parity;
            r.role = c.role;
            r.extra << QString("channel=%1").arg(17 + n) << QString("sysid=%1").arg(200 + n);
            radios << r;
            ++n;
        }
        started = sim->Start(radios, {"--no-timing"}, &startError);
    }
    static void TearDownTestSuite()
    {
        delete sim;
        sim = nullptr;
    }

    static SimHarness *sim;
    static bool started;
    static QString startError;
};

SimHarness *FactoryRecognitionTest::sim = nullptr;
bool FactoryRecognitionTest::started = false;
QString FactoryRecognitionTest::startError;

TEST_P(FactoryRecognitionTest, FactoryReadsModelAndSettings)
{
    ASSERT_TRUE(started) << startError.toStdString();
    const FactoryCase &c = GetParam();
    int index = 0;
    while (QByteArray(kCases[index].model) != c.model)
        ++index;
    const QByteArray bytes = sim->Image(c.model);
    ASSERT_EQ(bytes.size(), 256);
    const std::vector<char> image(bytes.begin(), bytes.end());

    std::unique_ptr<Device> device(DeviceFactory::Get().CreateDevice(image));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Family(), std::string(c.model));
    EXPECT_EQ(device->BaudRate(), std::to_string(c.baud));
    EXPECT_EQ(device->ParityMode(), c.parity);
    if (!QByteArray(c.model).contains("6680")) {
        EXPECT_EQ(device->Mode(), QByteArray(c.role) == "client");
    }
    EXPECT_EQ(device->RfChannel(), 17u + index);
    EXPECT_EQ(device->SystemId(), 200u + index);
    EXPECT_NE(device->Identity(), "Ident Unknown");

    // The snapshot the simulator writes is a profile the program can load.
    const std::vector<char> fromFile = FileToMirelDeviceMemory(sim->ImageDir() + "/" + c.model + ".prf");
    EXPECT_EQ(fromFile, image);
}

INSTANTIATE_TEST_SUITE_P(AllModels, FactoryRecognitionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FactoryCase> &info) {
                             return std::string(info.param.model);
                         });

} // namespace

int main(int argc, char **argv)
{
    // Keep the library's logs and settings away from the user's own.
    QTemporaryDir home;
    qputenv("TUNEWRIGHT_SETTINGS_FILE", (home.path() + "/settings.ini").toLocal8Bit());
    qputenv("TUNEWRIGHT_DATA_DIR", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
