// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "MirelEvent.h"

#include <queue>

namespace general {
class State;
}
class MirelInterfaceFluxor;

// The event queue in front of a query state machine, and the owner of that
// machine. Events posted while the machine is busy wait here and run after the
// current one, in arrival order. Used as a base by QueryDevice.
class PORTWISE_EXPORT MirelInterface
{
public:
    MirelInterface();
    virtual ~MirelInterface();
    MirelInterface(const MirelInterface &) = delete;
    MirelInterface &operator=(const MirelInterface &) = delete;

    // Queues a copy of the event; runs the queue unless the machine is busy.
    void Process(MirelEvent event);
    // The machine's current state, or null without a machine.
    const general::State *GetState() const;
    // The attached machine, or null.
    MirelInterfaceFluxor *Machine() const { return m_fluxor; }

protected:
    void RunQueue();

    std::queue<MirelEvent> m_events;
    MirelInterfaceFluxor *m_fluxor = nullptr;
};
