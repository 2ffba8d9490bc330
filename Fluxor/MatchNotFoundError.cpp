// SPDX-License-Identifier: GPL-3.0-or-later
#include "MatchNotFoundError.h"

namespace general {

// Hands the caller's code and throw site to ErrorType and adds no data of its own.
MatchNotFoundError::MatchNotFoundError(int code, const char *file, int line) : ErrorType(code, file, line) {}

MatchNotFoundError::~MatchNotFoundError() = default;

} // namespace general
