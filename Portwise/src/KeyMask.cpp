// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyMask.h"

#include "Utilities.h"

#include <algorithm>

namespace {

// Works out which bytes of a radio command and of its reply belong to the key, so that hex text
// can hide them. Sent marks the command's own bytes and prepares the header the reply should begin
// with; Received then matches that header and marks the data after it. Received keeps its place
// between calls, so a reply may arrive in pieces, but Sent must run first for each command. The
// Hex overload taking a command and a reply does both steps on a fresh mask.
const unsigned char lead = 0xCC;
const unsigned char readCode = 0xC0;
const unsigned char writeCode = 0xC1;

bool IsKey(int address)
{
    return address >= KeyMask::keyFirst && address <= KeyMask::keyLast;
}

} // namespace

std::vector<bool> KeyMask::Sent(const std::vector<char> &command)
{
    std::vector<bool> hidden(command.size(), false);
    // Any wait left over from the previous command is dropped first, even when this one is too
    // short or of another kind.
    m_wait = Wait::nothing;
    if (command.size() < 4 || static_cast<unsigned char>(command[0]) != lead)
        return hidden;
    const unsigned char code = static_cast<unsigned char>(command[1]);
    const int start = static_cast<unsigned char>(command[2]);
    const int count = static_cast<unsigned char>(command[3]);
    if (code == writeCode) {
        // Data begins at command[4], which lands at the start address: in CC C1 80 80 ...,
        // command[5] goes to 0x81.
        for (size_t i = 4; i < command.size(); ++i)
            hidden[i] = IsKey(start + static_cast<int>(i - 4));
        // The reply: the start address, the byte count, then the last byte written, which
        // is a key byte when the block ends inside the key.
        if (count > 0 && IsKey(start + count - 1)) {
            m_wait = Wait::header;
            m_header[0] = static_cast<unsigned char>(start);
            m_header[1] = static_cast<unsigned char>(count);
            m_headerSize = 2;
            m_matched = 0;
            m_start = start + count - 1;
            m_count = 1;
            m_index = 0;
        }
    } else if (code == readCode && command.size() == 4 && start <= keyLast && start + count > keyFirst) {
        // The reply: CC, the start address, the byte count, then the data.
        m_wait = Wait::header;
        m_header[0] = lead;
        m_header[1] = static_cast<unsigned char>(start);
        m_header[2] = static_cast<unsigned char>(count);
        m_headerSize = 3;
        m_matched = 0;
        m_start = start;
        m_count = count;
        m_index = 0;
    }
    return hidden;
}

std::vector<bool> KeyMask::Received(const char *bytes, size_t count)
{
    std::vector<bool> hidden(count, false);
    for (size_t i = 0; i < count && m_wait != Wait::nothing; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (m_wait == Wait::header) {
            if (byte == m_header[m_matched])
                ++m_matched;
            else
                m_matched = byte == m_header[0] ? 1 : 0;
            if (m_matched == m_headerSize) {
                m_wait = Wait::data;
                m_index = 0;
            }
            continue;
        }
        hidden[i] = IsKey(m_start + m_index);
        if (++m_index >= m_count)
            m_wait = Wait::nothing;
    }
    return hidden;
}

std::string KeyMask::Hex(const std::vector<char> &command, const std::vector<char> &reply)
{
    KeyMask mask;
    mask.Sent(command);
    return Hex(reply, mask.Received(reply.data(), reply.size()));
}

std::string KeyMask::Hex(const std::vector<char> &command, const std::vector<char> &reply, size_t count)
{
    // The count may exceed the reply, so it is cut to the reply's size before the copy.
    return Hex(command, std::vector<char>(reply.begin(), reply.begin() + std::min(reply.size(), count)));
}

std::string KeyMask::Hex(const std::vector<char> &bytes, const std::vector<bool> &hidden)
{
    return Utilities::ConvertToHexMasked(bytes, hidden);
}
