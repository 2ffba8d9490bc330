// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MemoryLogger.h"
#include "utilities_export.h"

#include <QMetaType>

#include <string>
#include <vector>

// A byte buffer that remembers where it was made. Base of the command, expected
// response and response records; also the unit of data between port and engine.
class UTILITIES_EXPORT DataElement : public MemoryLogger
{
public:
    DataElement(const char *file = "", int line = 0);
    // Empty buffer with room reserved for `size` bytes.
    DataElement(unsigned size, const char *file, int line);
    DataElement(const std::vector<char> &bytes, const char *file, int line);
    ~DataElement() override = default;
    DataElement(const DataElement &) = default;
    DataElement &operator=(const DataElement &) = default;

    const std::vector<char> &Data() const { return m_data; }
    std::vector<char> &Data() { return m_data; }
    size_t Size() const { return m_data.size(); }
    bool Empty() const { return m_data.empty(); }
    void Clear() { m_data.clear(); }

    // Appends `length` bytes of `bytes` starting at `start`; a length of 0 means up to the end.
    // Ranges past the end of `bytes` are clipped.
    void Append(const std::vector<char> &bytes, unsigned start, unsigned length);
    void Append(const DataElement &other) { Append(other.Data(), 0, 0); }

    bool operator==(const DataElement &other) const { return m_data == other.m_data; }
    bool operator!=(const DataElement &other) const { return !(*this == other); }

private:
    std::vector<char> m_data;
};

Q_DECLARE_METATYPE(DataElement)
Q_DECLARE_METATYPE(std::vector<char>)
Q_DECLARE_METATYPE(std::string)
