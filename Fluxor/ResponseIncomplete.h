// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

#include "CommandSet.h"

#include <queue>

namespace general {

// Action value: a batch ended before every reply was complete; keeps its own copy of the batch.
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT ResponseIncomplete : public TarsenAction
{
public:
    ResponseIncomplete();
    explicit ResponseIncomplete(const std::queue<CommandSet> &batch);
    ResponseIncomplete(const ResponseIncomplete &) = default;
    ResponseIncomplete &operator=(const ResponseIncomplete &) = default;
    ~ResponseIncomplete() override;

private:
    std::queue<CommandSet> m_batch;
};

} // namespace general
