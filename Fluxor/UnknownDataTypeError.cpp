// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnknownDataTypeError.h"

namespace general {

// Copies code, file and line from the given error through ErrorType's copy constructor.
UnknownDataTypeError::UnknownDataTypeError(const ErrorType &other) : ErrorType(other) {}

UnknownDataTypeError::~UnknownDataTypeError() = default;

} // namespace general
