// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelInterfaceFluxor.h"

#include "GeneralErrors.h"
#include "MirelEvents.h"

// Gives state machines for a MirelInterface their shared base: the owner, the state count and
// readable event names, while creating the states is left to the derived class.
MirelInterfaceFluxor::MirelInterfaceFluxor(MirelInterface *owner, const general::_stateListElement *list, int numStates)
    : general::Fluxor(list), m_owner(owner), m_numStates(numStates)
{}

MirelInterfaceFluxor::~MirelInterfaceFluxor() = default;

const char *MirelInterfaceFluxor::GetEventString(general::StateEvent *event)
{
    if (event == nullptr)
        return "evNone";
    return GetStringMirelEvents(static_cast<tagMirelEvents>(event->GetEvent()));
}

void MirelInterfaceFluxor::AllocateStates(MirelInterface *, general::State **)
{
    // Reached only when a derived machine does not supply its own AllocateStates.
    throw general::UnImplementedError(0, __FILE__, __LINE__);
}

std::ostream &operator<<(std::ostream &os, const MirelInterfaceFluxor &fluxor)
{
    return os << static_cast<const general::Fluxor &>(fluxor);
}
