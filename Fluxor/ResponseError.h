// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

#include "CommandSet.h"

#include <queue>

namespace general {

// Action value: a reply of a batch differed from the expected one; keeps its own copy of the batch.
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT ResponseError : public TarsenAction
{
public:
    ResponseError();
    explicit ResponseError(const std::queue<CommandSet> &batch);
    ResponseError(const ResponseError &) = default;
    ResponseError &operator=(const ResponseError &) = default;
    ~ResponseError() override;

private:
    std::queue<CommandSet> m_batch;
};

} // namespace general
