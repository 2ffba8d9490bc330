// SPDX-License-Identifier: GPL-3.0-or-later
#include "BadCastException.h"

namespace general {

// With the code fixed at 0, only file and line tell two throws apart.
BadCastException::BadCastException(const char *file, int line) : ErrorType(0, file, line) {}

BadCastException::~BadCastException() = default;

} // namespace general
