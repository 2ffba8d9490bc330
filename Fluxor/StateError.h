// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// A state was used in a way it does not support.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT StateError : public ErrorType
{
public:
    StateError(int code, const char *file, int line);
    StateError(const StateError &) = default;
    StateError &operator=(const StateError &) = default;
    ~StateError() override;
};

} // namespace general
