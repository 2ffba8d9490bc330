// SPDX-License-Identifier: GPL-3.0-or-later
#include "IndexOutOfBoundsError.h"

namespace general {

// Passes a fixed code of 1 with the throw site to ErrorType; index and range are stored unchecked.
IndexOutOfBoundsError::IndexOutOfBoundsError(int index, int range, const char *file, int line)
    : ErrorType(1, file, line), m_index(index), m_range(range)
{}

IndexOutOfBoundsError::~IndexOutOfBoundsError() = default;

} // namespace general
