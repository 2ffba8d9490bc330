// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// A reference count went wrong; always code 0.
// Thrown by value; the catcher owns the copy.
class FLUXOR_EXPORT BadRefCount : public ErrorType
{
public:
    BadRefCount(const char *file, int line);
    BadRefCount(const BadRefCount &) = default;
    BadRefCount &operator=(const BadRefCount &) = default;
    ~BadRefCount() override;
};

} // namespace general
