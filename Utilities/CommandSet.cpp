// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandSet.h"

#include <algorithm>

#include "Utilities.h"

// Builds and updates the record of one command and its reply. The constructors fix the bytes to
// send, the bytes to expect and the reply length; received chunks are then appended to the
// response, and stray bytes can be cut from its front. The stream operator prints all of it, with
// the status in words.
std::string GetStringResponseStatus(tagResponseStatus status)
{
    switch (status) {
    case rsNotSent:
        return "Not sent";
    case rsMismatch:
        return "Response mismatch";
    case rsIncomplete:
        return "Response incomplete";
    case rsPortError:
        return "Port error";
    case rsMatched:
        return "Response matched";
    case rsTimedOut:
        return "Timed out";
    }
    // Reached only by a value outside the enum: 9 gives "Unknown response status 9".
    return "Unknown response status " + std::to_string(static_cast<int>(status));
}

CommandSet::CommandSet(const char *file, int line)
    : MemoryLogger(file, line), m_command(file, line), m_expected(file, line), m_response(file, line)
{}

CommandSet::CommandSet(const std::string &name, const Command &command, unsigned count,
                       const ExpectedResponse &expected, const char *file, int line)
    : MemoryLogger(file, line), m_name(name), m_command(command), m_expected(expected), m_response(file, line)
{
    // The response was built from file and line alone, so the length has to be set here.
    m_response.ExpectedCount(count);
}

// Takes the reply length from the expected bytes: four expected bytes make a four-byte reply.
CommandSet::CommandSet(const std::string &name, const Command &command, const ExpectedResponse &expected,
                       const char *file, int line)
    : CommandSet(name, command, static_cast<unsigned>(expected.Size()), expected, file, line)
{}

void CommandSet::AppendResponse(const DataElement &chunk)
{
    m_response.Append(chunk);
}

void CommandSet::DropResponseStart(size_t count)
{
    auto &bytes = m_response.Data();
    // The limit keeps the end of the range inside the buffer: dropping 10 of 6 bytes just empties
    // it.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(std::min(count, bytes.size())));
}

std::ostream &operator<<(std::ostream &os, const CommandSet &set)
{
    const unsigned all = 0xFFFFFFFF;
    os << "CommandSet " << set.Name() << ": sends ["
       << Utilities::ConvertToString(set.CommandObj().Data(), 0, all, true) << "] expects ["
       << Utilities::ConvertToString(set.Expected().Data(), 0, all, true) << "] (" << set.ReplyLength()
       << " bytes) got [" << Utilities::ConvertToString(set.RadioResponse().Data(), 0, all, true) << "] "
       << GetStringResponseStatus(set.status);
    return os;
}
