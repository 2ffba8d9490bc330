// SPDX-License-Identifier: GPL-3.0-or-later
#include "FluxorTableError.h"

namespace general {

// Derives from ErrorType and not from FluxorError, so a handler for FluxorError does not catch it.
FluxorTableError::FluxorTableError(int code, const char *file, int line) : ErrorType(code, file, line) {}

FluxorTableError::~FluxorTableError() = default;

} // namespace general
