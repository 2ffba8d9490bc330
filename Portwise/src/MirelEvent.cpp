// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelEvent.h"

#include <utility>

// Carries one step of work to the query state machine: an event code with a condition, plus a
// queue of commands or serial settings when the event needs them.
MirelEvent::MirelEvent() : general::StateEvent(evNone, 0) {}

MirelEvent::MirelEvent(std::queue<CommandSet> batch, tagMirelEvents event, int condition)
    : general::StateEvent(event, condition), m_batch(std::move(batch))
{}

MirelEvent::MirelEvent(const SerialSettings &settings, tagMirelEvents event, int condition)
    : general::StateEvent(event, condition), m_settings(settings)
{}

MirelEvent::MirelEvent(const MirelEvent &other)
    : general::StateEvent(other), m_batch(other.m_batch), m_settings(other.m_settings)
{}

MirelEvent &MirelEvent::operator=(MirelEvent other)
{
    general::StateEvent::operator=(other);
    // The parameter is already this call's own copy, so its queue is swapped out instead of copied
    // again.
    std::swap(m_batch, other.m_batch);
    m_settings = other.m_settings;
    return *this;
}

MirelEvent::~MirelEvent() = default;
