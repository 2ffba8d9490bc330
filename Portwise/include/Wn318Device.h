// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MirelModel.h"
#include "portwise_export.h"

#include <string>

// The WN318 series (WN318, PK318, HJ7750, PK7750): HJ baud coding without the timing
// byte, parity flag in 0x57, channels 0 to 42. Also the query engine's probe object.
class PORTWISE_EXPORT Wn318Device : public MirelModel
{
public:
    Wn318Device(std::string file, int line);
    static Device *Create(const Device *prototype) { return Make<Wn318Device>(prototype); }
};
