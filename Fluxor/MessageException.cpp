// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageException.h"

namespace general {

// Leaves the code, file and line to ErrorType and holds no message text itself.
MessageException::MessageException(int code, const char *file, int line) : ErrorType(code, file, line) {}

MessageException::~MessageException() = default;

} // namespace general
