// SPDX-License-Identifier: GPL-3.0-or-later
#include "Timeout.h"

namespace general {

Timeout::Timeout() : TarsenAction(actTimeout) {}

Timeout::~Timeout() = default;

} // namespace general
