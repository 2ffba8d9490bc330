// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// An index was not below the size it had to stay under; always code 1.
// Thrown by value; the catcher owns the copy.
class FLUXOR_EXPORT IndexOutOfBoundsError : public ErrorType
{
public:
    IndexOutOfBoundsError(int index, int range, const char *file, int line);
    IndexOutOfBoundsError(const IndexOutOfBoundsError &) = default;
    IndexOutOfBoundsError &operator=(const IndexOutOfBoundsError &) = default;
    ~IndexOutOfBoundsError() override;

    int GetIndex() const { return m_index; }
    int GetRange() const { return m_range; }

private:
    int m_index = 0;
    int m_range = 0;
};

} // namespace general
