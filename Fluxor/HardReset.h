// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

namespace general {

// Action value: the radio is to be reset by its reset line.
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT HardReset : public TarsenAction
{
public:
    HardReset();
    HardReset(const HardReset &) = default;
    HardReset &operator=(const HardReset &) = default;
    ~HardReset() override;
};

} // namespace general
