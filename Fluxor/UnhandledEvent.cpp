// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnhandledEvent.h"

namespace general {

// Adds only a distinct type to catch; ErrorType takes all three arguments.
UnhandledEvent::UnhandledEvent(int code, const char *file, int line) : ErrorType(code, file, line) {}

UnhandledEvent::~UnhandledEvent() = default;

} // namespace general
