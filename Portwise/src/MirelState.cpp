// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelState.h"

#include "GeneralErrors.h"
#include "PortwiseLog.h"
#include "MirelEvent.h"
#include "MirelEvents.h"

// Holds what the states of the query machine share: a QueryDevice that must not be null, and the
// rows of their transition table. A state's React first asks Handles whether the event has a row,
// refuses it through RejectEvent if not, then does its work and ends in StateTransition.
MirelState::MirelState(const char *name, const general::_transitionElement *rows, QueryDevice *query)
    : general::State(name, rows), m_query(query), m_rows(rows)
{
    if (query == nullptr)
        throw general::AccessingNullPtrError(0, __FILE__, __LINE__);
}

MirelState::~MirelState() = default;

general::State *MirelState::React(general::StateEvent *event)
{
    return processUnhandledEvent(event);
}

// Compares the event code only, not the condition, because React may still set the condition
// afterwards. A condition without a row therefore shows up later, in StateTransition.
bool MirelState::Handles(const general::StateEvent *event) const
{
    if (event == nullptr || m_rows == nullptr)
        return false;
    for (const general::_transitionElement *row = m_rows; row->stateName != nullptr; ++row) {
        if (row->event == event->GetEvent())
            return true;
    }
    return false;
}

general::State *MirelState::StateTransition(general::StateEvent *event)
{
    general::State *next = GetNextState(event);
    if (next == nullptr)
        throw general::FluxorError(1, __FILE__, __LINE__);
    return next;
}

general::State *MirelState::processUnhandledEvent(general::StateEvent *)
{
    throw general::UnhandledEvent(0, __FILE__, __LINE__);
}

// The line is the caller's, so the trace tells which state refused the event; the call then ends
// in an exception.
general::State *MirelState::RejectEvent(general::StateEvent *event, int line)
{
    TW_LOG_TEXT(lcQuery, logTrace,
                "Processing Unhandled Event: "
                    << GetStringMirelEvents(static_cast<tagMirelEvents>(event != nullptr ? event->GetEvent() : 0))
                    << " L" << line);
    return processUnhandledEvent(event);
}

MirelEvent *MirelState::AsMirelEvent(general::StateEvent *event)
{
    // Every event the query machine sees is a MirelEvent (the queue holds nothing else).
    return static_cast<MirelEvent *>(event);
}

std::ostream &operator<<(std::ostream &os, const MirelState &state)
{
    return os << state.GetStateName();
}
