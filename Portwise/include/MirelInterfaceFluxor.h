// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "Fluxor.h"

#include <ostream>

class MirelInterface;

// The generic layer of a query state machine: names the query events in log
// lines and leaves the creation of the states to the concrete machine.
// Owned by the MirelInterface it serves.
class PORTWISE_EXPORT MirelInterfaceFluxor : public general::Fluxor
{
public:
    MirelInterfaceFluxor(MirelInterface *owner, const general::_stateListElement *list, int numStates);
    ~MirelInterfaceFluxor() override;

    const char *GetEventString(general::StateEvent *event) override;

    MirelInterface *Owner() const { return m_owner; }
    int NumStates() const { return m_numStates; }

private:
    // Creates the machine's states into `states`; a concrete machine supplies it.
    virtual void AllocateStates(MirelInterface *owner, general::State **states);

    MirelInterface *m_owner = nullptr;
    int m_numStates = 0;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const MirelInterfaceFluxor &fluxor);
