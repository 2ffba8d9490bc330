// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FluxorTable.h"
#include "State.h"
#include "StateEvent.h"
#include "fluxor_export.h"

#include <ostream>

namespace general {

// A table-driven state machine: feeds each event to the current state's React
// and moves to the state it returns (or to the one named with SetNextState).
// Derived machines create and register their states and set currentState.
// Owns its table and through it the states; owned by whoever created it.
class FLUXOR_EXPORT Fluxor
{
public:
    explicit Fluxor(const _stateListElement *list);
    virtual ~Fluxor();
    Fluxor(const Fluxor &) = delete;
    Fluxor &operator=(const Fluxor &) = delete;

    // Names the machine's event codes for log lines.
    virtual const char *GetEventString(StateEvent *event);

    // Processes one event at once on the caller's thread; no queue.
    void ProcessEvent(StateEvent *event);
    // Overrides the result of the React under way (or of the next one).
    void SetNextState(const char *name);
    const State *GetCurrentState() const { return currentState; }
    bool Processing() const { return processing; }
    // The table's states and rows into `os`.
    void OutputFluxorTable(std::ostream &os) const;

    const FluxorTable *GetTable() const { return table; }
    const State *GetPendingState() const { return nextState; }

protected:
    FluxorTable *table = nullptr;
    State *currentState = nullptr;
    State *nextState = nullptr;

private:
    bool processing = false;
};

FLUXOR_EXPORT std::ostream &operator<<(std::ostream &os, const Fluxor &machine);

} // namespace general
