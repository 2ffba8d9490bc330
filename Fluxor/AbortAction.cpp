// SPDX-License-Identifier: GPL-3.0-or-later
#include "AbortAction.h"

namespace general {

AbortAction::AbortAction() : TarsenAction(actAbort) {}

AbortAction::~AbortAction() = default;

} // namespace general
