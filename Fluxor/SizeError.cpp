// SPDX-License-Identifier: GPL-3.0-or-later
#include "SizeError.h"

namespace general {

// Forwards code, file and line to ErrorType and stores nothing more.
SizeError::SizeError(int code, const char *file, int line) : ErrorType(code, file, line) {}

SizeError::~SizeError() = default;

} // namespace general
