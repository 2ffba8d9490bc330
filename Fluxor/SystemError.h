// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// A call into the operating system failed.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT SystemError : public ErrorType
{
public:
    SystemError(int code, const char *file, int line);
    SystemError(const SystemError &) = default;
    SystemError &operator=(const SystemError &) = default;
    ~SystemError() override;
};

} // namespace general
