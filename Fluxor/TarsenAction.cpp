// SPDX-License-Identifier: GPL-3.0-or-later
#include "TarsenAction.h"

namespace general {

// Stores the given code, which has no setter and changes only by assignment.
TarsenAction::TarsenAction(tagQueryDeviceAction action) : m_action(action) {}

TarsenAction::~TarsenAction() = default;

} // namespace general
