// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Command.h"
#include "ExpectedResponse.h"
#include "Response.h"
#include "utilities_export.h"

#include <QMetaType>

#include <ostream>
#include <queue>
#include <string>

// Outcome the command engine writes into every command it finishes.
enum tagResponseStatus : int {
    rsNotSent = 0,  // never sent, or not finished
    rsMismatch = 1, // complete reply differs from the expected one
    rsIncomplete = 2,
    rsPortError = 3, // the port reported an error while the reply arrived
    rsMatched = 4,
    rsTimedOut = 5,
};

UTILITIES_EXPORT std::string GetStringResponseStatus(tagResponseStatus status);

// One command for a radio: its name, the bytes sent, the bytes the reply must
// begin with, the reply gathered so far and the outcome. A plain value.
class UTILITIES_EXPORT CommandSet : public MemoryLogger
{
public:
    CommandSet(const char *file = "", int line = 0);
    // `count` is the full reply length in bytes.
    CommandSet(const std::string &name, const Command &command, unsigned count, const ExpectedResponse &expected,
               const char *file, int line);
    // The reply is as long as the expected bytes.
    CommandSet(const std::string &name, const Command &command, const ExpectedResponse &expected, const char *file,
               int line);

    const std::string &Name() const { return m_name; }
    const Command &CommandObj() const { return m_command; }
    const ExpectedResponse &Expected() const { return m_expected; }
    const Response &RadioResponse() const { return m_response; }
    unsigned ReplyLength() const { return m_response.ExpectedCount(); }
    bool Empty() const { return m_name.empty() && m_command.Empty(); }

    void AppendResponse(const DataElement &chunk);
    void ClearResponse() { m_response.Clear(); }
    // Forgets the first `count` bytes gathered (bytes that turned out not to belong to this reply).
    void DropResponseStart(size_t count);

    tagResponseStatus status = rsNotSent;

private:
    std::string m_name;
    Command m_command;
    ExpectedResponse m_expected;
    Response m_response;
};

UTILITIES_EXPORT std::ostream &operator<<(std::ostream &os, const CommandSet &set);

using Batch = std::queue<CommandSet>;
using BatchList = std::queue<std::queue<CommandSet>>;

Q_DECLARE_METATYPE(CommandSet)
Q_DECLARE_METATYPE(Batch)
Q_DECLARE_METATYPE(BatchList)
