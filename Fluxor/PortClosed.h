// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

namespace general {

// Action value: the port was closed.
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT PortClosed : public TarsenAction
{
public:
    PortClosed();
    PortClosed(const PortClosed &) = default;
    PortClosed &operator=(const PortClosed &) = default;
    ~PortClosed() override;
};

} // namespace general
