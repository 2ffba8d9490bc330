// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include <string>
#include <vector>

// Finds the radio's data-encryption key (image bytes 0xD0 to 0xD6) in serial traffic so
// that traffic logs and trace lines show "**" in its place: the data of a write command
// that covers those addresses, the data of the reply to a read command that does, and
// the last byte echoed in the reply to a write that ends inside the key.
// One per port (it follows the command last sent); used on that port's thread.
class PORTWISE_EXPORT KeyMask
{
public:
    static constexpr int keyFirst = 0xD0;
    static constexpr int keyLast = 0xD6;

    // The key bytes of a command about to be sent; a read covering the key makes the
    // bytes received after it searched for its reply.
    std::vector<bool> Sent(const std::vector<char> &command);
    // The key bytes among `count` bytes received, taken in order of arrival.
    std::vector<bool> Received(const char *bytes, size_t count);

    // `reply` to `command` as hex pairs, the key bytes of either shown as "**".
    static std::string Hex(const std::vector<char> &command, const std::vector<char> &reply);
    // The same for the first `count` bytes of `reply` only (trace lines show a reply's start).
    static std::string Hex(const std::vector<char> &command, const std::vector<char> &reply, size_t count);
    // `bytes` as hex pairs, those marked in `hidden` shown as "**".
    static std::string Hex(const std::vector<char> &bytes, const std::vector<bool> &hidden);

private:
    enum class Wait { nothing, header, data };
    Wait m_wait = Wait::nothing;
    unsigned char m_header[3] = {};
    int m_headerSize = 3;
    int m_matched = 0;
    int m_start = 0;
    int m_count = 0;
    int m_index = 0;
};
