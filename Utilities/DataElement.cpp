// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataElement.h"

// Holds bytes in a vector that grows by clipped ranges of other buffers.
DataElement::DataElement(const char *file, int line) : MemoryLogger(file, line) {}

DataElement::DataElement(unsigned size, const char *file, int line) : MemoryLogger(file, line)
{
    m_data.reserve(size);
}

DataElement::DataElement(const std::vector<char> &bytes, const char *file, int line)
    : MemoryLogger(file, line), m_data(bytes)
{}

void DataElement::Append(const std::vector<char> &bytes, unsigned start, unsigned length)
{
    // Also keeps the subtraction below from wrapping around.
    if (start >= bytes.size())
        return;
    size_t available = bytes.size() - start;
    // With 10 bytes and start 4, a length of 0 or 20 copies 6 bytes, a length of 3 copies 3.
    size_t count = (length == 0 || length > available) ? available : length;
    m_data.insert(m_data.end(), bytes.begin() + start, bytes.begin() + start + count);
}
