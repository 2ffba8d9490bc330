// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MirelModel.h"
#include "portwise_export.h"

#include <string>

// The HJ5530 radio: HJ baud coding with the timing byte, parity flag in 0x57, no modem
// mode, channels 16 to 47. Owned by whoever created it.
class PORTWISE_EXPORT Hj5530Device : public MirelModel
{
public:
    Hj5530Device(std::string file, int line);
    static Device *Create(const Device *prototype) { return Make<Hj5530Device>(prototype); }
};
