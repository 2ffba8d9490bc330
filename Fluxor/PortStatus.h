// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TarsenAction.h"

namespace general {

// Action value: the port's status changed; carries the status number (3 until set).
// A plain value owned by whoever holds it.
class FLUXOR_EXPORT PortStatus : public TarsenAction
{
public:
    PortStatus();
    PortStatus(const PortStatus &) = default;
    PortStatus &operator=(PortStatus other);
    ~PortStatus() override;

    void SetSomething(int status) { m_status = status; }
    int GetStatus() const { return m_status; }

    using TarsenAction::operator==;
    using TarsenAction::operator!=;
    bool operator==(const PortStatus &other) const
    {
        return GetAction() == other.GetAction() && m_status == other.m_status;
    }
    bool operator!=(const PortStatus &other) const { return !(*this == other); }

private:
    int m_status = 3;
};

} // namespace general
