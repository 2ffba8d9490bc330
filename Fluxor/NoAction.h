// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

namespace general {

// Action value: nothing to do, with a detail number (0 unless set).
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT NoAction : public TarsenAction
{
public:
    NoAction();
    NoAction(const NoAction &) = default;
    NoAction &operator=(const NoAction &) = default;
    ~NoAction() override;

    int GetDetail() const { return m_detail; }

    using TarsenAction::operator==;
    using TarsenAction::operator!=;
    bool operator==(const NoAction &other) const
    {
        return GetAction() == other.GetAction() && m_detail == other.m_detail;
    }
    bool operator!=(const NoAction &other) const { return !(*this == other); }

private:
    int m_detail = 0;
};

} // namespace general
