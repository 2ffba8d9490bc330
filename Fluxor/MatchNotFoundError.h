// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// A looked-up item was not found.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT MatchNotFoundError : public ErrorType
{
public:
    MatchNotFoundError(int code, const char *file, int line);
    MatchNotFoundError(const MatchNotFoundError &) = default;
    MatchNotFoundError &operator=(const MatchNotFoundError &) = default;
    ~MatchNotFoundError() override;
};

} // namespace general
