// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

namespace general {

// Action value: the port reported an error.
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT PortError : public TarsenAction
{
public:
    PortError();
    PortError(const PortError &) = default;
    PortError &operator=(const PortError &) = default;
    ~PortError() override;
};

} // namespace general
