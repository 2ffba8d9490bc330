// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// The state machine was asked for something it cannot do.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT FluxorError : public ErrorType
{
public:
    FluxorError(int code, const char *file, int line);
    FluxorError(const FluxorError &) = default;
    FluxorError &operator=(const FluxorError &) = default;
    ~FluxorError() override;
};

} // namespace general
