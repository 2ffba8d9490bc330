// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveError.h"

namespace general {

// The code is passed on unchecked, so 0 is accepted like any other number.
ArchiveError::ArchiveError(int code, const char *file, int line) : ErrorType(code, file, line) {}

ArchiveError::~ArchiveError() = default;

} // namespace general
