// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// A message could not be built or handled.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT MessageException : public ErrorType
{
public:
    MessageException(int code, const char *file, int line);
    MessageException(const MessageException &) = default;
    MessageException &operator=(const MessageException &) = default;
    ~MessageException() override;
};

} // namespace general
