// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TransitionTable.h"
#include "fluxor_export.h"

#include <ostream>

namespace general {

class StateEvent;

// One named state of a machine with its transition table. Users derive from it
// and override React. Owned by the machine's FluxorTable once registered.
class FLUXOR_EXPORT State
{
public:
    static constexpr int maxNameLength = 39;

    // Keeps at most 39 characters of the name; the rows must outlive the state.
    State(const char *name, const _transitionElement *rows);
    virtual ~State();
    State(const State &) = delete;
    State &operator=(const State &) = delete;

    // The state to go to; the base has no transitions and returns null.
    virtual State *React(StateEvent *event);

    const char *GetStateName() const { return m_name; }
    State *GetNextState(StateEvent *event) const;
    void InitializeTable(State *candidate);
    void OutputTable(std::ostream &os) const;
    const TransitionTable *GetTransitionTable() const { return m_table; }

private:
    TransitionTable *m_table = nullptr;
    char m_name[maxNameLength + 1] = {};
};

FLUXOR_EXPORT std::ostream &operator<<(std::ostream &os, const State &state);

} // namespace general
