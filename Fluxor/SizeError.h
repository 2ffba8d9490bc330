// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// A size or length was outside what the operation accepts.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT SizeError : public ErrorType
{
public:
    SizeError(int code, const char *file, int line);
    SizeError(const SizeError &) = default;
    SizeError &operator=(const SizeError &) = default;
    ~SizeError() override;
};

} // namespace general
