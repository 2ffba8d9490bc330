// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueryTestSupport.h"

#include "Preferences.h"
#include "QueryDevice.h"
#include "SimHarness.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Descriptors of this process that refer to `device`.
int DescriptorsOn(const QString &device)
{
    int count = 0;
    const QDir fds("/proc/self/fd");
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == device)
            ++count;
    return count;
}

enum class Moment {
    MidWalk,        // a silent port, between two settings of the walk
    ReplyStreaming, // a half image trickling in at 1200 baud
    Found,          // the radio found, the port open and idle
    Unplugged,      // the radio found, then its adapter pulled
};

struct ShutdownCase
{
    const char *name;
    Moment moment;
};

class QueryShutdown : public ::testing::TestWithParam<ShutdownCase>
{};

// Deleting a query stops its threads and gives its port back whatever it was doing;
// the program's exit relies on it instead of a watchdog.
TEST_P(QueryShutdown, DeletingTheQueryReturnsAndReleasesThePort)
{
    const Moment moment = GetParam().moment;
    SimHarness sim;
    SimHarness::Radio radio;
    radio.name = "r1";
    if (moment == Moment::MidWalk)
        radio.extra << "silent=on";
    if (moment == Moment::ReplyStreaming)
        radio.baud = 1200;
    const QStringList timing = moment == Moment::ReplyStreaming ? QStringList() : QStringList{"--no-timing"};
    QString why;
    ASSERT_TRUE(sim.Start({radio}, timing, &why)) << why.toStdString();
    const QString device = QFileInfo(sim.PortPath("r1")).canonicalFilePath();
    ASSERT_FALSE(device.isEmpty());
    Preferences::Instance().RememberLineSettings(false);

    auto query = std::make_unique<QueryDevice>(__FILE__, __LINE__);
    int tried = 0;
    int contacted = 0;
    int found = 0;
    QObject::connect(query.get(), &QueryDevice::PortStatusSignal, [&](int, const SerialSettings &) { ++tried; });
    QObject::connect(query.get(), &QueryDevice::DeviceContacted, [&](int, SerialSettings) { ++contacted; });
    QObject::connect(query.get(), &QueryDevice::DeviceFound,
                     [&](int, std::string, std::ostringstream &, std::chrono::milliseconds) { ++found; });
    query->StartStopwatch();
    query->ChangeSettings(sim.PortPath("r1").toStdString());
    query->StartQueryDevice();

    switch (moment) {
    case Moment::MidWalk:
        ASSERT_TRUE(WaitUntil([&] { return tried >= 2; }));
        break;
    case Moment::ReplyStreaming:
        // Found at 1200 only after seven misses; the image read follows the contact.
        ASSERT_TRUE(WaitUntil([&] { return contacted > 0; }, 120000));
        EXPECT_EQ(found, 0);
        break;
    case Moment::Found:
        ASSERT_TRUE(WaitUntil([&] { return found > 0; }));
        break;
    case Moment::Unplugged:
        ASSERT_TRUE(WaitUntil([&] { return found > 0; }));
        ASSERT_TRUE(sim.Control("unplug r1").startsWith("ok"));
        break;
    }
    if (moment != Moment::Unplugged) {
        EXPECT_EQ(DescriptorsOn(device), 1) << "the query should hold its port open until deleted";
    }

    query.reset();
    EXPECT_EQ(DescriptorsOn(device), 0);
    EXPECT_TRUE(QueryTestApp::errors.empty());
    Preferences::Instance().RememberLineSettings(true);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, QueryShutdown,
    ::testing::Values(ShutdownCase{"MidWalk", Moment::MidWalk}, ShutdownCase{"ReplyStreaming", Moment::ReplyStreaming},
                      ShutdownCase{"Found", Moment::Found}, ShutdownCase{"Unplugged", Moment::Unplugged}),
    [](const ::testing::TestParamInfo<ShutdownCase> &info) { return std::string(info.param.name); });

} // namespace

QUERY_TEST_MAIN()
