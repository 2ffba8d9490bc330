// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// The state machine's table of states could not be built or used.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT FluxorTableError : public ErrorType
{
public:
    FluxorTableError(int code, const char *file, int line);
    FluxorTableError(const FluxorTableError &) = default;
    FluxorTableError &operator=(const FluxorTableError &) = default;
    ~FluxorTableError() override;
};

} // namespace general
