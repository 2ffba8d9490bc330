// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnImplementedError.h"

namespace general {

// The three arguments go to ErrorType unchanged; this class adds only its type.
UnImplementedError::UnImplementedError(int code, const char *file, int line) : ErrorType(code, file, line) {}

UnImplementedError::~UnImplementedError() = default;

} // namespace general
