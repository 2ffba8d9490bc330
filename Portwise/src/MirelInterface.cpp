// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelInterface.h"

#include "PortwiseLog.h"
#include "MirelInterfaceFluxor.h"

// Feeds queued events to the state machine one at a time. An event raised while another is being
// processed is only queued, and the RunQueue loop already at work takes it next.
MirelInterface::MirelInterface() = default;

MirelInterface::~MirelInterface()
{
    delete m_fluxor;
    m_fluxor = nullptr;
}

void MirelInterface::Process(MirelEvent event)
{
    m_events.push(event);
    if (m_fluxor == nullptr || !m_fluxor->Processing())
        RunQueue();
}

void MirelInterface::RunQueue()
{
    while (!m_events.empty()) {
        MirelEvent event = m_events.front();
        // Removed before processing, so an event whose handling throws is not tried again.
        m_events.pop();
        if (m_fluxor == nullptr) {
            TW_LOG_TEXT(lcQuery, logError, "Fluxor has not been initialized");
            continue;
        }
        m_fluxor->ProcessEvent(&event);
    }
}

const general::State *MirelInterface::GetState() const
{
    return m_fluxor == nullptr ? nullptr : m_fluxor->GetCurrentState();
}
