// SPDX-License-Identifier: GPL-3.0-or-later
#include "StateError.h"

namespace general {

// Relies on ErrorType to keep the code and the throw site.
StateError::StateError(int code, const char *file, int line) : ErrorType(code, file, line) {}

StateError::~StateError() = default;

} // namespace general
