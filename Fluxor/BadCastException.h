// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// An object was not of the type a cast required; always code 0.
// Thrown by value; the catcher owns the copy.
class FLUXOR_EXPORT BadCastException : public ErrorType
{
public:
    BadCastException(const char *file, int line);
    BadCastException(const BadCastException &) = default;
    BadCastException &operator=(const BadCastException &) = default;
    ~BadCastException() override;
};

} // namespace general
