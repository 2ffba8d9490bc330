// SPDX-License-Identifier: GPL-3.0-or-later
#include "HardReset.h"

namespace general {

HardReset::HardReset() : TarsenAction(actHardReset) {}

HardReset::~HardReset() = default;

} // namespace general
