// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fluxor_export.h"

namespace general {

// An event as a state machine sees it: an event code refined by a condition code.
// A plain value; users derive their own events from it to carry payloads.
class FLUXOR_EXPORT StateEvent
{
public:
    StateEvent() = default;
    StateEvent(int event, int condition) : m_event(event), m_condition(condition) {}
    StateEvent(const StateEvent &) = default;
    StateEvent &operator=(const StateEvent &) = default;

    // Replaces the event code only; the condition stays.
    StateEvent &operator=(int event)
    {
        m_event = event;
        return *this;
    }
    bool operator==(const StateEvent &other) const
    {
        return m_event == other.m_event && m_condition == other.m_condition;
    }
    bool operator!=(const StateEvent &other) const { return !(*this == other); }

    int GetEvent() const { return m_event; }
    int GetCondition() const { return m_condition; }
    void SetCondition(int condition) { m_condition = condition; }

protected:
    int m_event = 0;
    int m_condition = 0;
};

} // namespace general
