// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// A state received an event its table does not answer.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT UnhandledEvent : public ErrorType
{
public:
    UnhandledEvent(int code, const char *file, int line);
    UnhandledEvent(const UnhandledEvent &) = default;
    UnhandledEvent &operator=(const UnhandledEvent &) = default;
    ~UnhandledEvent() override;
};

} // namespace general
