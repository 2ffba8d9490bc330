// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// Data of a type the reader does not know. Made only from another error, whose
// code, file and line it takes over. Thrown by value; the catcher owns the copy.
class FLUXOR_EXPORT UnknownDataTypeError : public ErrorType
{
public:
    explicit UnknownDataTypeError(const ErrorType &other);
    UnknownDataTypeError(const UnknownDataTypeError &) = default;
    UnknownDataTypeError &operator=(const UnknownDataTypeError &) = default;
    ~UnknownDataTypeError() override;
};

} // namespace general
