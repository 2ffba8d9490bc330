// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fluxor_export.h"

#include <ostream>

namespace general {

class State;

// One entry of a machine's list of states; arrays end with a null stateName.
// The position in the list is the state's index.
struct _stateListElement
{
    const char *stateName;
};

// A machine's states by index, in the order of the user's list. Owns every
// registered state (each deleted once, however many indices hold it); owned by
// its Fluxor. The list belongs to the user and must outlive the table.
class FLUXOR_EXPORT FluxorTable
{
public:
    explicit FluxorTable(const _stateListElement *list);
    ~FluxorTable();
    FluxorTable(const FluxorTable &) = delete;
    FluxorTable &operator=(const FluxorTable &) = delete;

    // Registers the state at every index listing exactly its name.
    void AddState(State *state);
    void SetStateAddr(int index, State *state);
    // The state registered under the first index listing exactly `name`, or null.
    State *FindState(const char *name) const;
    const char *GetStateName(int index) const;
    State *GetState(int index) const;
    int NumStates() const { return m_numStates; }
    // Offers every state to every state's table, in list order.
    void InitializeStateTables();
    // Each state's name and rows into `os`.
    void OutputStateTables(std::ostream &os) const;

private:
    int m_numStates = 0;
    const _stateListElement *m_list = nullptr;
    State **m_states = nullptr;
};

FLUXOR_EXPORT std::ostream &operator<<(std::ostream &os, const FluxorTable &table);

} // namespace general
