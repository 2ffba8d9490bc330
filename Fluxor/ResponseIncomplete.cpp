// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResponseIncomplete.h"

namespace general {

// Either constructor gives the same action code, so base comparison treats two of these as equal
// whatever their batches.
ResponseIncomplete::ResponseIncomplete() : TarsenAction(actResponseIncomplete) {}

ResponseIncomplete::ResponseIncomplete(const std::queue<CommandSet> &batch)
    : TarsenAction(actResponseIncomplete), m_batch(batch)
{}

ResponseIncomplete::~ResponseIncomplete() = default;

} // namespace general
