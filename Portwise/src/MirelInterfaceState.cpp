// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelInterfaceState.h"

#include "GeneralErrors.h"
#include "PortwiseLog.h"
#include "StateEvent.h"

// Supplies the default behaviour of an interface state. React refuses every event by logging it
// and throwing, so a state that accepts events needs its own React, which can finish with
// StateTransition to look up the next state.
MirelInterfaceState::MirelInterfaceState(const char *name, const general::_transitionElement *rows)
    : general::State(name, rows)
{}

MirelInterfaceState::~MirelInterfaceState() = default;

general::State *MirelInterfaceState::React(general::StateEvent *event)
{
    return processUnhandledEvent(event);
}

general::State *MirelInterfaceState::StateTransition(general::StateEvent *event)
{
    general::State *next = GetNextState(event);
    if (next == nullptr) {
        TW_LOG(lcQuery, logError, "State Transition failed to find a transition in the table");
        throw general::AccessingNullPtrError(0, __FILE__, __LINE__);
    }
    return next;
}

general::State *MirelInterfaceState::processUnhandledEvent(general::StateEvent *event)
{
    // A null event is logged as code 0, so the report itself cannot fail on it.
    TW_LOG_TEXT(lcQuery, logError,
                "In MirelInterfaceState::processUnhandledEvent() : State Name "
                    << GetStateName() << " with event " << (event != nullptr ? event->GetEvent() : 0));
    throw general::UnhandledEvent(0, __FILE__, __LINE__);
}
