// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelInterfaceState.h"

#include "GeneralErrors.h"
#include "LoggerTS.h"
#include "StateEvent.h"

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
        TW_LOG(logError, "State Transition failed to find a transition in the table");
        throw general::AccessingNullPtrError(0, __FILE__, __LINE__);
    }
    return next;
}

general::State *MirelInterfaceState::processUnhandledEvent(general::StateEvent *event)
{
    if (LoggerTS::Instance().Enabled(logError)) {
        std::ostringstream line;
        line << "In MirelInterfaceState::processUnhandledEvent() : State Name " << GetStateName() << " with event "
             << (event != nullptr ? event->GetEvent() : 0) << std::endl;
        LoggerTS::Instance().WriteToLog(logError, line);
    }
    throw general::UnhandledEvent(0, __FILE__, __LINE__);
}
