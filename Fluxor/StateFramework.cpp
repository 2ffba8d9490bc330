// SPDX-License-Identifier: GPL-3.0-or-later
// The state machine classes: TransitionTable, State, FluxorTable and Fluxor.
// Every failure writes one category-1 log line and throws with the same line.

#include "AccessingNullPtrError.h"
#include "BadAllocException.h"
#include "Fluxor.h"
#include "FluxorError.h"
#include "FluxorTable.h"
#include "FluxorTableError.h"
#include "IndexOutOfBoundsError.h"
#include "State.h"
#include "StateEvent.h"
#include "TransitionTable.h"

#include "FluxorLog.h"

#include <cstring>
#include <ostream>
#include <new>

namespace general {

namespace {

// Runs a table-driven state machine: an event goes to the current state, and either React's result
// or a pending request picks the next one. Each State owns a TransitionTable whose rows name their
// targets; binding turns those names into State pointers. FluxorTable holds the states in list
// order and deletes them, and Fluxor owns that table. Register a state for every list entry, then
// call InitializeStateTables, then process events, because unbound rows give null targets. Rows
// and state lists are kept by pointer, not copied, so they must outlive their tables.
const char *const sourceFile = "StateFramework";

// Streaming a null char pointer is undefined behaviour, so names that may be null pass through
// here before logging.
const char *Text(const char *name)
{
    return name ? name : "(null)";
}

} // namespace

// Log line and error share one __LINE__, so both name the same place.
#define FLUXOR_FAIL(ErrorClass, code, text)           \
    do {                                              \
        TW_LOG(lcFsm, logError, text);                \
        throw ErrorClass(code, sourceFile, __LINE__); \
    } while (0)

// Both arguments are expanded twice, once for the log and once for the error, so pass expressions
// without side effects.
#define FLUXOR_FAIL_INDEX(index, range)                                                                 \
    do {                                                                                                \
        TW_LOG(lcFsm, logError,                                                                         \
               "State index " << (index) << " is outside the FluxorTable of " << (range) << " states"); \
        throw IndexOutOfBoundsError(index, range, sourceFile, __LINE__);                                \
    } while (0)

#define FLUXOR_FAIL_ALLOC(text)                        \
    do {                                               \
        TW_LOG(lcFsm, logError, text);                 \
        throw BadAllocException(sourceFile, __LINE__); \
    } while (0)

// ---------------------------------------------------------------- TransitionTable

TransitionTable::TransitionTable(const _transitionElement *rows) : m_rows(rows)
{
    if (!rows)
        FLUXOR_FAIL(AccessingNullPtrError, 3, "State TransitionTable's constructor was passed a null");
    if (!rows[0].stateName)
        FLUXOR_FAIL_ALLOC("State Transition Table constructor failed to allocate all transition elements");
    // The row with a null stateName ends the list and is not counted. An empty list was rejected
    // above, so the count is at least 1.
    int count = 0;
    while (rows[count].stateName)
        ++count;
    // The trailing () sets every target to null, so a row that is not bound yet leads to null and
    // not to a random address.
    m_targets = new (std::nothrow) State *[count]();
    if (!m_targets)
        throw BadAllocException(sourceFile, __LINE__);
    m_count = count;
}

// Frees only the array of pointers; the target states belong to the FluxorTable.
TransitionTable::~TransitionTable()
{
    delete[] m_targets;
}

// The first row matching both event and condition wins, so a later duplicate is never reached.
// Null can mean a null event, no matching row, or a matching row whose target is not bound.
State *TransitionTable::NextState(const StateEvent *event) const
{
    if (!event)
        return nullptr;
    for (int k = 0; k < m_count; ++k) {
        if (m_rows[k].event == event->GetEvent() && m_rows[k].condition == event->GetCondition())
            return m_targets[k];
    }
    return nullptr;
}

void TransitionTable::InitializeTable(State *candidate)
{
    if (!candidate)
        FLUXOR_FAIL(AccessingNullPtrError, 1, "A null state was passed while initializing the State TransitionTable");
    // The length of the candidate's name sets how much of each row's name is compared. With a row
    // naming "Idle2", candidates "Idle" and "Idle2" both match, and the one offered last stays. A
    // row naming "Idle" does not match candidate "Idle2".
    const char *name = candidate->GetStateName();
    const size_t length = std::strlen(name);
    // By prefix on purpose: later candidates in list order win a shared prefix.
    for (int k = 0; k < m_count; ++k) {
        if (std::strncmp(m_rows[k].stateName, name, length) == 0)
            m_targets[k] = candidate;
    }
}

void TransitionTable::OutputTable(std::ostream &os) const
{
    os << *this;
}

std::ostream &operator<<(std::ostream &os, const TransitionTable &table)
{
    for (int k = 0; k < table.Count(); ++k) {
        const State *target = table.Target(k);
        os << "Transition: (event, condition, State) - (" << table.Rows()[k].event << ", " << table.Rows()[k].condition
           << ", " << (target ? target->GetStateName() : "null") << ")" << std::endl;
    }
    return os;
}

// ---------------------------------------------------------------- State

State::State(const char *name, const _transitionElement *rows)
{
    // Copies at most 39 characters, so a 40-character name loses its last one; the final byte is
    // kept for the terminator. A null name leaves the name empty.
    if (name)
        std::strncpy(m_name, name, maxNameLength);
    m_name[maxNameLength] = '\0';
    if (!rows)
        FLUXOR_FAIL(AccessingNullPtrError, 3, "State " << m_name << " was passed a null TransitionElement");
    // The nothrow form covers only the allocation; errors thrown by the TransitionTable
    // constructor, such as for an empty row list, still pass to the caller.
    m_table = new (std::nothrow) TransitionTable(rows);
    if (!m_table)
        throw BadAllocException(sourceFile, __LINE__);
}

State::~State()
{
    delete m_table;
}

State *State::React(StateEvent *)
{
    return nullptr;
}

// Needs no null check on m_table, since the constructor throws if it cannot create one.
State *State::GetNextState(StateEvent *event) const
{
    return m_table->NextState(event);
}

void State::InitializeTable(State *candidate)
{
    if (!candidate)
        FLUXOR_FAIL(AccessingNullPtrError, 1, "InitializeTable was called on a null state");
    try {
        m_table->InitializeTable(candidate);
    } catch (const AccessingNullPtrError &error) {
        throw AccessingNullPtrError(error);
    }
}

void State::OutputTable(std::ostream &os) const
{
    m_table->OutputTable(os);
}

std::ostream &operator<<(std::ostream &os, const State &state)
{
    os << "State Class:" << std::endl;
    os << "      State Name = " << state.GetStateName() << std::endl;
    os << "      " << *state.GetTransitionTable() << std::endl;
    return os;
}

// ---------------------------------------------------------------- FluxorTable

FluxorTable::FluxorTable(const _stateListElement *list) : m_list(list)
{
    if (!list)
        FLUXOR_FAIL(FluxorTableError, 2, "State Machine Table constructor was passed a null StateList");
    // Counts entries up to the one with a null stateName. An empty list is accepted here and gives
    // a table of 0 states.
    int count = 0;
    while (list[count].stateName)
        ++count;
    m_states = new (std::nothrow) State *[count]();
    if (!m_states)
        throw BadAllocException(sourceFile, __LINE__);
    m_numStates = count;
}

FluxorTable::~FluxorTable()
{
    // A name listed twice holds the same state twice: delete it once.
    for (int i = 0; i < m_numStates; ++i) {
        State *state = m_states[i];
        if (!state)
            continue;
        // Clears every slot holding this pointer before the delete. With slots A, B, A, the first
        // pass empties slots 0 and 2 and deletes A, the second deletes B, and the third finds
        // null.
        for (int j = i; j < m_numStates; ++j) {
            if (m_states[j] == state)
                m_states[j] = nullptr;
        }
        delete state;
    }
    delete[] m_states;
    m_states = nullptr;
    m_numStates = 0;
}

// Fills every slot whose listed name equals the state's name exactly, so a duplicate name gets the
// same pointer twice. A name not in the list changes nothing and raises no error.
void FluxorTable::AddState(State *state)
{
    if (!state)
        FLUXOR_FAIL(AccessingNullPtrError, 1, "Adding a null state to the FluxorTable");
    for (int i = 0; i < m_numStates; ++i) {
        if (std::strcmp(m_list[i].stateName, state->GetStateName()) == 0)
            m_states[i] = state;
    }
}

// Stores by position and does not compare the state's name with the listed one. The table deletes
// the state later, so the caller must not.
void FluxorTable::SetStateAddr(int index, State *state)
{
    if (!state)
        FLUXOR_FAIL(AccessingNullPtrError, 1,
                    "A null state was passed while setting the State addr in the FluxorTable");
    if (index < 0 || index >= m_numStates)
        FLUXOR_FAIL_INDEX(index, m_numStates);
    m_states[index] = state;
}

// Null means either that the name is not listed or that its slot has no state yet. With duplicate
// names the first slot answers.
State *FluxorTable::FindState(const char *name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < m_numStates; ++i) {
        if (std::strcmp(m_list[i].stateName, name) == 0)
            return m_states[i];
    }
    return nullptr;
}

const char *FluxorTable::GetStateName(int index) const
{
    if (index < 0 || index >= m_numStates)
        FLUXOR_FAIL_INDEX(index, m_numStates);
    return m_list[index].stateName;
}

// Unlike GetStateName, a bad index gives null here and no exception, which lets the output code
// probe slots freely.
State *FluxorTable::GetState(int index) const
{
    if (index < 0 || index >= m_numStates)
        return nullptr;
    return m_states[index];
}

void FluxorTable::InitializeStateTables()
{
    try {
        // The outer loop picks the candidate and the inner one offers it to every registered
        // state, so candidates arrive in list order. With slots A and null, A is first bound to
        // itself, then the null candidate makes it throw, and bindings already made remain.
        for (int i = 0; i < m_numStates; ++i) {
            for (int j = 0; j < m_numStates; ++j) {
                // An unregistered index has no rows to bind; a null candidate is
                // reported by the next registered state it is offered to.
                if (m_states[j])
                    m_states[j]->InitializeTable(m_states[i]);
            }
        }
    } catch (const AccessingNullPtrError &error) {
        // Logged where it was thrown.
        throw AccessingNullPtrError(error);
    }
}

void FluxorTable::OutputStateTables(std::ostream &os) const
{
    for (int i = 0; i < m_numStates; ++i) {
        if (m_states[i]) {
            os << "State: " << m_states[i]->GetStateName() << std::endl;
            m_states[i]->OutputTable(os);
        } else {
            os << "State " << i << " is " << static_cast<const void *>(nullptr) << std::endl;
        }
    }
}

std::ostream &operator<<(std::ostream &os, const FluxorTable &table)
{
    os << "Class FluxorTable" << std::endl;
    os << "     numStates = " << table.NumStates() << std::endl;
    for (int i = 0; i < table.NumStates(); ++i) {
        if (const State *state = table.GetState(i))
            os << *state;
        else
            os << "State " << i << " is " << static_cast<const void *>(nullptr) << std::endl;
    }
    return os;
}

// ---------------------------------------------------------------- Fluxor

Fluxor::Fluxor(const _stateListElement *list)
{
    // A null list makes the FluxorTable constructor throw FluxorTableError, which passes through
    // to the creator of the machine.
    table = new (std::nothrow) FluxorTable(list);
    if (!table)
        throw BadAllocException(sourceFile, __LINE__);
}

Fluxor::~Fluxor()
{
    delete table;
}

const char *Fluxor::GetEventString(StateEvent *)
{
    return "Fluxor::GetStringStateEvent should not be called";
}

// Runs one event to its end. A state that wants to stay must return itself, because a null result
// without a pending state is an error.
void Fluxor::ProcessEvent(StateEvent *event)
{
    processing = true;
    if (!currentState) {
        processing = false;
        FLUXOR_FAIL(AccessingNullPtrError, 1, "The current state is null while trying to process the StateEvent");
    }
    TW_LOG(lcFsm, logTrace, ">>> " << currentState->GetStateName() << " processing " << Text(GetEventString(event)));

    State *result = nullptr;
    try {
        result = currentState->React(event);
    } catch (...) {
        // A failed React leaves the machine where it was, ready for the next event.
        nextState = nullptr;
        processing = false;
        throw;
    }

    // A pending state set through SetNextState takes precedence over React's result, and then a
    // null result is accepted. A request made before this call also counts, but the old state
    // still handles the event first.
    if (nextState) {
        TW_LOG(lcFsm, logTrace,
               "Transitioning from " << currentState->GetStateName() << " to " << nextState->GetStateName());
        currentState = nextState;
    } else if (!result) {
        // currentState is untouched on this path, so the machine stays in the state that handled
        // the event.
        processing = false;
        FLUXOR_FAIL(AccessingNullPtrError, 1, "The resultant state after processing is null");
    } else {
        TW_LOG(lcFsm, logTrace,
               "<<<  Transitioning from " << currentState->GetStateName() << " to " << result->GetStateName());
        currentState = result;
    }
    // Clears the request so that it cannot redirect the following event as well.
    nextState = nullptr;
    processing = false;
}

void Fluxor::SetNextState(const char *name)
{
    if (!table)
        FLUXOR_FAIL(FluxorError, 2, "Tried to set the next state (" << Text(name) << ") on a null State Machine table");
    // The result is stored before it is checked, so a failed lookup also drops any earlier
    // request. Thrown inside React, the error reaches ProcessEvent's handler unless React catches
    // it.
    nextState = table->FindState(name);
    if (!nextState)
        FLUXOR_FAIL(FluxorError, 1, "State " << Text(name) << " was not found in the State Machine's table");
}

void Fluxor::OutputFluxorTable(std::ostream &os) const
{
    if (table)
        table->OutputStateTables(os);
}

std::ostream &operator<<(std::ostream &os, const Fluxor &machine)
{
    os << "Class Fluxor" << std::endl;
    const State *current = machine.GetCurrentState();
    if (current)
        os << "     current State = " << current->GetStateName() << std::endl;
    else
        os << "     current State not set" << std::endl;
    if (const State *next = machine.GetPendingState())
        os << "     next State = " << next->GetStateName() << std::endl;
    else
        os << "     next State not set" << std::endl;
    if (machine.GetTable())
        os << "     " << *machine.GetTable();
    os << std::endl;
    return os;
}

} // namespace general
