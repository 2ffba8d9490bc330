// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// A conversion between representations failed.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT TransformException : public ErrorType
{
public:
    TransformException(int code, const char *file, int line);
    TransformException(const TransformException &) = default;
    TransformException &operator=(const TransformException &) = default;
    ~TransformException() override;
};

} // namespace general
