// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "State.h"

// A generic state for machines built on MirelInterfaceFluxor: any event it is
// given is unhandled, and a failed table lookup is an error. Owned by the
// table of states of its machine.
class PORTWISE_EXPORT MirelInterfaceState : public general::State
{
public:
    MirelInterfaceState(const char *name, const general::_transitionElement *rows);
    ~MirelInterfaceState() override;

    general::State *React(general::StateEvent *event) override;

protected:
    general::State *StateTransition(general::StateEvent *event);
    general::State *processUnhandledEvent(general::StateEvent *event);
};
