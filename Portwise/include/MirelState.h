// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "State.h"

#include <ostream>

class QueryDevice;
class MirelEvent;

// Base of the query machine's states: a named state with its transition table
// and the query device whose operations its actions call. Owned by the table of
// states of its MirelFluxor; the query outlives it.
class PORTWISE_EXPORT MirelState : public general::State
{
public:
    MirelState(const char *name, const general::_transitionElement *rows, QueryDevice *query);
    ~MirelState() override;

    general::State *React(general::StateEvent *event) override;

    // True when the state's table has a row for the event's code.
    bool Handles(const general::StateEvent *event) const;

protected:
    // The table's answer; FluxorError (code 1) when no row matches.
    general::State *StateTransition(general::StateEvent *event);
    // Throws UnhandledEvent (code 0).
    general::State *processUnhandledEvent(general::StateEvent *event);
    // The trace line for an event the state has no rows for, then processUnhandledEvent.
    general::State *RejectEvent(general::StateEvent *event, int line);
    static MirelEvent *AsMirelEvent(general::StateEvent *event);

    QueryDevice *m_query = nullptr;

private:
    const general::_transitionElement *m_rows = nullptr;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const MirelState &state);
