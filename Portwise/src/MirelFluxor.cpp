// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelFluxor.h"

#include "GeneralErrors.h"
#include "PortwiseLog.h"
#include "MirelStates.h"
#include "QueryDevice.h"

// Sets up the state machine that drives a QueryDevice. The constructor has AllocateStates create
// one object per state, hands them to the transition table, makes the first one current and then
// initializes the table. The names here, the makers in AllocateStates and the states array share
// one order, and the names equal those the states and their rows use in MirelStates.cpp, so a new
// state has to be added in each place.
const general::_stateListElement MirelFluxor::stateList[] = {
    {"MirelUnknown"}, {"MirelError"},     {"MirelReset"},    {"Contacted"}, {"Found"},
    {"WasFound"},     {"MirelConfigure"}, {"MirelLoopback"}, {"Abort"},     {nullptr}};

MirelFluxor::MirelFluxor(QueryDevice *query) : MirelInterfaceFluxor(query, stateList, numStates), m_query(query)
{
    if (query == nullptr) {
        TW_LOG(lcQuery, logError, "Mirel State Machine Constructor was passed a null QueryDevice");
        throw general::AccessingNullPtrError(0, __FILE__, __LINE__);
    }
    general::State *states[numStates] = {};
    AllocateStates(query, states);
    for (general::State *state : states)
        table->AddState(state);
    // Slot 0 holds MirelUnknown, the first maker's state, so a search for the radio is where the
    // machine starts.
    currentState = states[0];
    table->InitializeStateTables();
}

MirelFluxor::~MirelFluxor() = default;

void MirelFluxor::AllocateStates(MirelInterface *, general::State **states)
{
    using Maker = general::State *(*)(QueryDevice *);
    static const Maker makers[numStates] = {
        [](QueryDevice *q) -> general::State * { return new MirelUnknown(q); },
        [](QueryDevice *q) -> general::State * { return new MirelError(q); },
        [](QueryDevice *q) -> general::State * { return new MirelReset(q); },
        [](QueryDevice *q) -> general::State * { return new MirelContacted(q); },
        [](QueryDevice *q) -> general::State * { return new MirelFound(q); },
        [](QueryDevice *q) -> general::State * { return new MirelWasFound(q); },
        [](QueryDevice *q) -> general::State * { return new MirelConfigure(q); },
        [](QueryDevice *q) -> general::State * { return new MirelLoopback(q); },
        [](QueryDevice *q) -> general::State * { return new MirelAbort(q); },
    };
    // Counts finished states only: if makers[3] throws, created is 3, slots 0 to 2 are deleted and
    // slot 3 was never filled.
    int created = 0;
    try {
        for (; created < numStates; ++created)
            states[created] = makers[created](m_query);
    } catch (...) {
        for (int i = 0; i < created; ++i) {
            delete states[i];
            states[i] = nullptr;
        }
        TW_LOG(lcQuery, logError, "Mirel State Machine failed to create all States");
        // Whatever a maker threw, the caller sees this one error type.
        throw general::AccessingNullPtrError(0, __FILE__, __LINE__);
    }
}
