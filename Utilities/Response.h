// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataElement.h"

// The reply gathered so far for one command. It is filled once it holds the
// number of bytes it waits for (set by its CommandSet).
class UTILITIES_EXPORT Response : public DataElement
{
public:
    Response(const char *file = "", int line = 0) : DataElement(file, line) {}

    void ExpectedCount(unsigned count) { m_expectedCount = count; }
    unsigned ExpectedCount() const { return m_expectedCount; }
    bool Filled() const { return Size() >= m_expectedCount; }

private:
    unsigned m_expectedCount = 0;
};
