// SPDX-License-Identifier: GPL-3.0-or-later
#include "BadRefCount.h"

namespace general {

// Takes no error number, so a handler has to recognise it by type.
BadRefCount::BadRefCount(const char *file, int line) : ErrorType(0, file, line) {}

BadRefCount::~BadRefCount() = default;

} // namespace general
