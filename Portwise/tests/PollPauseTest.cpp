// SPDX-License-Identifier: GPL-3.0-or-later
#include "PollPause.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MinimumCase
{
    int baud;
    int expected;
};

class MinimumPause : public ::testing::TestWithParam<MinimumCase>
{};

// Sending 512 characters takes 5120 bits over the baud rate, so 9600 needs 533333 microseconds and
// 0.7 of that is 373333. At 4800 the same sum gives 746666, which is above the cap, so the rates
// up to there expect 500000.
TEST_P(MinimumPause, SevenTenthsOfACeilingOnTheWireCapped)
{
    EXPECT_EQ(PollPause::MinimumPause(512, GetParam().baud), GetParam().expected);
}

// 512 ten-bit characters x 0.7, truncated to whole microseconds.
INSTANTIATE_TEST_SUITE_P(Bauds, MinimumPause,
                         ::testing::Values(MinimumCase{1200, 500000}, MinimumCase{2400, 500000},
                                           MinimumCase{4800, 500000}, MinimumCase{9600, 373333},
                                           MinimumCase{19200, 186666}, MinimumCase{57600, 62222},
                                           MinimumCase{115200, 31111}),
                         [](const ::testing::TestParamInfo<MinimumCase> &info) {
                             return "Baud" + std::to_string(info.param.baud);
                         });

// The walk starts at 9600 because the lower rates in the table sit on the cap, where a strict
// decrease cannot hold.
TEST(MinimumPause, FallsAsTheBaudRateRisesBelowTheCap)
{
    int previous = PollPause::MinimumPause(512, 9600);
    EXPECT_LT(previous, PollPause::maximumMinimum);
    for (int baud : {19200, 38400, 57600, 115200}) {
        const int pause = PollPause::MinimumPause(512, baud);
        EXPECT_LT(pause, previous) << baud;
        previous = pause;
    }
}

struct NextCase
{
    const char *name;
    int available;
    int minimum;
    int expected;
};

class NextPause : public ::testing::TestWithParam<NextCase>
{};

TEST_P(NextPause, AdaptsToWhatThePassFound)
{
    EXPECT_EQ(PollPause::NextPause(GetParam().available, 512, GetParam().minimum), GetParam().expected);
}

// From 1 to 511 bytes the rows fit minimum + (512 - available) x minimum / 512, so 256 at 373332
// adds 186666. Above 512 they fit (1024 - available) x minimum / 512, which reaches zero at 1024.
// Finding nothing gives 70000 whatever the minimum, and exactly 512 gives no pause.
INSTANTIATE_TEST_SUITE_P(
    Passes, NextPause,
    ::testing::Values(NextCase{"Nothing", 0, 373333, 70000}, NextCase{"NothingAtLowBaud", 0, 500000, 70000},
                      NextCase{"HalfCeiling", 256, 373332, 559998}, // 1.5 x minimum
                      NextCase{"OneByte", 1, 31111, 31111 + 31050}, // (511 x 31111 / 512) truncated
                      NextCase{"CeilingHit", 512, 31111, 0},
                      NextCase{"MoreThanCeiling", 768, 500000, 250000}, // 0.5 x minimum
                      NextCase{"TwiceCeiling", 1024, 500000, 0}, NextCase{"FloodCountsAsZero", 4000, 500000, 0}),
    [](const ::testing::TestParamInfo<NextCase> &info) { return std::string(info.param.name); });

} // namespace
