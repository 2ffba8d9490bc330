// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

#include "CommandSet.h"

#include <queue>

namespace general {

// Action value: every command of a batch got its expected reply; keeps its own copy of the batch.
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT ResponseComplete : public TarsenAction
{
public:
    ResponseComplete();
    explicit ResponseComplete(const std::queue<CommandSet> &batch);
    ResponseComplete(const ResponseComplete &) = default;
    ResponseComplete &operator=(const ResponseComplete &) = default;
    ~ResponseComplete() override;

private:
    std::queue<CommandSet> m_batch;
};

} // namespace general
