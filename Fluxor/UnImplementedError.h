// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// An operation was called that its class does not provide.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT UnImplementedError : public ErrorType
{
public:
    UnImplementedError(int code, const char *file, int line);
    UnImplementedError(const UnImplementedError &) = default;
    UnImplementedError &operator=(const UnImplementedError &) = default;
    ~UnImplementedError() override;
};

} // namespace general
