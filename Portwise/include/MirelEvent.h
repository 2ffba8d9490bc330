// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "CommandSet.h"
#include "MirelEvents.h"
#include "SerialSettings.h"
#include "StateEvent.h"

#include <QMetaType>

#include <queue>

// An event for a query state machine: the event code and condition of the
// generic machine plus the batch or the port settings it reports or carries.
// A plain value, copied into the query's event queue and across threads.
class PORTWISE_EXPORT MirelEvent : public general::StateEvent
{
public:
    MirelEvent();
    MirelEvent(std::queue<CommandSet> batch, tagMirelEvents event, int condition);
    MirelEvent(const SerialSettings &settings, tagMirelEvents event, int condition);
    MirelEvent(const MirelEvent &other);
    MirelEvent &operator=(MirelEvent other);
    virtual ~MirelEvent();

    std::queue<CommandSet> Batch() const { return m_batch; }
    void Batch(std::queue<CommandSet> batch) { m_batch = std::move(batch); }
    SerialSettings Settings() const { return m_settings; }

private:
    std::queue<CommandSet> m_batch;
    SerialSettings m_settings;
};

Q_DECLARE_METATYPE(MirelEvent)
