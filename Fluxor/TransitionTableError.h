// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// A state's transition table could not be built or used.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT TransitionTableError : public ErrorType
{
public:
    TransitionTableError(int code, const char *file, int line);
    TransitionTableError(const TransitionTableError &) = default;
    TransitionTableError &operator=(const TransitionTableError &) = default;
    ~TransitionTableError() override;
};

} // namespace general
