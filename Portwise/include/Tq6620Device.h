// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MirelModel.h"
#include "portwise_export.h"

#include <string>

// The TQ6620 / PK6620 client-server radio: TQ baud coding, broadcast flag in 0x45 and
// channel numbering chosen by the setup script. Owned by whoever created it.
class PORTWISE_EXPORT Tq6620Device : public MirelModel
{
public:
    Tq6620Device(std::string file, int line);
    static Device *Create(const Device *prototype) { return Make<Tq6620Device>(prototype); }
};
