// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fluxor_export.h"

namespace sharedptr {

// The counter one group of SharedPtr copies shares. Owned by that group: the
// copy whose Release() brings it to 0 deletes it. No locking, no atomics.
class FLUXOR_EXPORT ReferenceCount
{
public:
    explicit ReferenceCount(int count = 1) : m_count(count) {}
    ReferenceCount(const ReferenceCount &) = default;
    ReferenceCount &operator=(const ReferenceCount &) = default;

    void AddRef();
    // Returns the count after the decrement.
    int Release();
    int Count() const { return m_count; }

private:
    int m_count = 1;
};

} // namespace sharedptr
