// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

namespace general {

// Action value: the radio is to be reset by command.
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT SoftReset : public TarsenAction
{
public:
    SoftReset();
    SoftReset(const SoftReset &) = default;
    SoftReset &operator=(const SoftReset &) = default;
    ~SoftReset() override;
};

} // namespace general
