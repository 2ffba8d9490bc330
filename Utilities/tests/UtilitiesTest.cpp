#include "CommandSet.h"
#include "Utilities.h"

#include <gtest/gtest.h>

TEST(ConvertToString, HexRoundTrip)
{
    std::vector<char> bytes{'\x00', '\xCC', '\x7F', '\xFF'};
    std::string hex = Utilities::ConvertToString(bytes, 0, 0xFFFFFFFF, true);
    EXPECT_EQ(hex, "00 CC 7F FF");
    EXPECT_EQ(Utilities::ConvertHexStringToVector(hex, ' '), bytes);
}
