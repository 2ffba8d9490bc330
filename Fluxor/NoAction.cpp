// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoAction.h"

namespace general {

NoAction::NoAction() : TarsenAction(actNoAction) {}

NoAction::~NoAction() = default;

} // namespace general
