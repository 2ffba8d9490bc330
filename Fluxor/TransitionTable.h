// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fluxor_export.h"

#include <ostream>

namespace general {

class State;
class StateEvent;

// One row of a state's transition table. Users declare static arrays of rows
// ending with a row whose stateName is null; the library only reads them.
struct _transitionElement
{
    int event;
    int condition;
    const char *stateName;
};

// A state's rows with the state each row leads to, bound once by name prefix
// (InitializeTable) so that lookups compare integers only. Owned by its State;
// the rows belong to the user and must outlive it.
class FLUXOR_EXPORT TransitionTable
{
public:
    explicit TransitionTable(const _transitionElement *rows);
    ~TransitionTable();
    TransitionTable(const TransitionTable &) = delete;
    TransitionTable &operator=(const TransitionTable &) = delete;

    // Target of the first row matching both codes; null when none matches or
    // that row is unbound.
    State *NextState(const StateEvent *event) const;
    // Binds every row whose target name begins with the candidate's name.
    void InitializeTable(State *candidate);
    // The rows, one a line, into `os` (the caller chooses where a dump goes).
    void OutputTable(std::ostream &os) const;

    int Count() const { return m_count; }
    const _transitionElement *Rows() const { return m_rows; }
    State *Target(int row) const { return m_targets[row]; }

private:
    int m_count = 0;
    const _transitionElement *m_rows = nullptr;
    State **m_targets = nullptr;
};

// One line per row: "Transition: (event, condition, State) - (e, c, name)".
FLUXOR_EXPORT std::ostream &operator<<(std::ostream &os, const TransitionTable &table);

} // namespace general
