// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataElement.h"

// The bytes a command sends to a radio.
class UTILITIES_EXPORT Command : public DataElement
{
public:
    Command(const char *file = "", int line = 0) : DataElement(file, line) {}
    Command(const std::vector<char> &bytes, const char *file, int line) : DataElement(bytes, file, line) {}
};
