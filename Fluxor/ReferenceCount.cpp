// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceCount.h"

namespace sharedptr {

// Only counts; deleting at 0 is left to Release's caller.
void ReferenceCount::AddRef()
{
    ++m_count;
}

int ReferenceCount::Release()
{
    return --m_count;
}

} // namespace sharedptr
