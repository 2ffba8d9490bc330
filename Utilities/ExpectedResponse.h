// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataElement.h"
#include "Response.h"

// The bytes a reply must begin with. An empty one means no reply is awaited.
class UTILITIES_EXPORT ExpectedResponse : public DataElement
{
public:
    ExpectedResponse(const char *file = "", int line = 0) : DataElement(file, line) {}
    ExpectedResponse(const std::vector<char> &bytes, const char *file, int line) : DataElement(bytes, file, line) {}

    // True when the reply begins with the expected bytes.
    bool operator==(const Response &reply) const;
    bool operator!=(const Response &reply) const { return !(*this == reply); }
};
