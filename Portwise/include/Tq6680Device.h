// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MirelModel.h"
#include "portwise_export.h"

#include <string>

// The TQ6680 / PK6680 peer-to-peer radio: TQ baud coding, never a client, always
// exported as a peer. Owned by whoever created it.
class PORTWISE_EXPORT Tq6680Device : public MirelModel
{
public:
    Tq6680Device(std::string file, int line);
    static Device *Create(const Device *prototype) { return Make<Tq6680Device>(prototype); }
};
