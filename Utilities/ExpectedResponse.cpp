// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpectedResponse.h"

#include <algorithm>

// Compares by prefix: expected 06 matches a reply 06 15, a shorter reply fails, an empty
// expectation matches any reply.
bool ExpectedResponse::operator==(const Response &reply) const
{
    const auto &want = Data();
    const auto &got = reply.Data();
    if (got.size() < want.size())
        return false;
    return std::equal(want.begin(), want.end(), got.begin());
}
