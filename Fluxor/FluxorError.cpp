// SPDX-License-Identifier: GPL-3.0-or-later
#include "FluxorError.h"

namespace general {

// Adds no fields to ErrorType, so catching by base reference loses no data.
FluxorError::FluxorError(int code, const char *file, int line) : ErrorType(code, file, line) {}

FluxorError::~FluxorError() = default;

} // namespace general
