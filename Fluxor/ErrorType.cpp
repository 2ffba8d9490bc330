// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorType.h"

namespace general {

// Stores the pointer, not the text, so a temporary string's buffer would dangle by the catch.
ErrorType::ErrorType(int code, const char *file, int line) : m_code(code), m_file(file), m_line(line) {}

ErrorType::~ErrorType() = default;

} // namespace general
