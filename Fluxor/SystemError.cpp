// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemError.h"

namespace general {

// Takes the code from the caller; nothing is read from the system.
SystemError::SystemError(int code, const char *file, int line) : ErrorType(code, file, line) {}

SystemError::~SystemError() = default;

} // namespace general
