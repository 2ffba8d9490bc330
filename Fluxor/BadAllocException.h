// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// Memory ran out while building an object; always code 0.
// Thrown by value; the catcher owns the copy.
class FLUXOR_EXPORT BadAllocException : public ErrorType
{
public:
    BadAllocException(const char *file, int line);
    BadAllocException(const BadAllocException &) = default;
    BadAllocException &operator=(const BadAllocException &) = default;
    ~BadAllocException() override;
};

} // namespace general
