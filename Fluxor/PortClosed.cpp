// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortClosed.h"

namespace general {

PortClosed::PortClosed() : TarsenAction(actPortClosed) {}

PortClosed::~PortClosed() = default;

} // namespace general
