// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransitionTableError.h"

namespace general {

// Leaves code, file and line to ErrorType, where the catcher reads them back.
TransitionTableError::TransitionTableError(int code, const char *file, int line) : ErrorType(code, file, line) {}

TransitionTableError::~TransitionTableError() = default;

} // namespace general
