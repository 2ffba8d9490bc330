// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoftReset.h"

namespace general {

SoftReset::SoftReset() : TarsenAction(actSoftReset) {}

SoftReset::~SoftReset() = default;

} // namespace general
