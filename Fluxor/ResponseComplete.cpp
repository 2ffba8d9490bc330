// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResponseComplete.h"

namespace general {

// Fixes the action code in both constructors; without a batch the queue stays empty, otherwise it
// is copied whole.
ResponseComplete::ResponseComplete() : TarsenAction(actResponseComplete) {}

ResponseComplete::ResponseComplete(const std::queue<CommandSet> &batch)
    : TarsenAction(actResponseComplete), m_batch(batch)
{}

ResponseComplete::~ResponseComplete() = default;

} // namespace general
