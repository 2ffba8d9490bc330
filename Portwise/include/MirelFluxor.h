// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "MirelInterfaceFluxor.h"

class QueryDevice;

// The query state machine of one port: the nine Mirel states, starting in
// MirelUnknown. Created by its QueryDevice and owned by it (as MirelInterface).
class PORTWISE_EXPORT MirelFluxor : public MirelInterfaceFluxor
{
public:
    explicit MirelFluxor(QueryDevice *query);
    ~MirelFluxor() override;

    static constexpr int numStates = 9;
    static const general::_stateListElement stateList[];

private:
    void AllocateStates(MirelInterface *owner, general::State **states) override;

    QueryDevice *m_query = nullptr;
};
