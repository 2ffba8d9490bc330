// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

namespace general {

// Action value: a command got no complete reply in time.
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT Timeout : public TarsenAction
{
public:
    Timeout();
    Timeout(const Timeout &) = default;
    Timeout &operator=(const Timeout &) = default;
    ~Timeout() override;
};

} // namespace general
