// SPDX-License-Identifier: GPL-3.0-or-later
#include "BadAllocException.h"

namespace general {

// Keeps just the pointer to the file name, so building it allocates no text buffer.
BadAllocException::BadAllocException(const char *file, int line) : ErrorType(0, file, line) {}

BadAllocException::~BadAllocException() = default;

} // namespace general
