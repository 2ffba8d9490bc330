// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wn318Device.h"

namespace {
// name, baud coding, timing byte, traced, broadcast flag, parity in 0x57, modem mode, peer,
// channels by setup script, other scripts, address in the dump
const MirelModelTraits traits = {"Wn318", MirelModelTraits::BaudCoding::hj, false,   false, 0xC1, 0x80, true, false,
                                 false,   {{{43, 0}, {43, 0}, {43, 0}}},    {43, 0}, true};
} // namespace

Wn318Device::Wn318Device(std::string file, int line) : MirelModel(traits, std::move(file), line) {}
