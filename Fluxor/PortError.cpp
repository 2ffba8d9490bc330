// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortError.h"

namespace general {

PortError::PortError() : TarsenAction(actPortError) {}

PortError::~PortError() = default;

} // namespace general
