// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

namespace general {

// Action value: the query is to stop what it is doing.
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT AbortAction : public TarsenAction
{
public:
    AbortAction();
    AbortAction(const AbortAction &) = default;
    AbortAction &operator=(const AbortAction &) = default;
    ~AbortAction() override;
};

} // namespace general
