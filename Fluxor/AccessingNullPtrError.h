// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

#include <ostream>

namespace general {

// A null pointer was met where an object was required.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT AccessingNullPtrError : public ErrorType
{
public:
    AccessingNullPtrError(int code, const char *file, int line);
    AccessingNullPtrError(const AccessingNullPtrError &) = default;
    AccessingNullPtrError &operator=(const AccessingNullPtrError &) = default;
    ~AccessingNullPtrError() override;
};

// Writes "AccessingNullPtrError: errno = <code>  <file>  <line>" and a line end.
FLUXOR_EXPORT std::ostream &operator<<(std::ostream &os, const AccessingNullPtrError &error);

} // namespace general
