// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransformException.h"

namespace general {

// Passes code, file and line to ErrorType and adds no state of its own.
TransformException::TransformException(int code, const char *file, int line) : ErrorType(code, file, line) {}

TransformException::~TransformException() = default;

} // namespace general
