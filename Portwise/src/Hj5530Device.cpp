// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hj5530Device.h"

namespace {
// name, baud coding, timing byte, traced, broadcast flag, parity in 0x57, modem mode, peer,
// channels by setup script, other scripts, address in the dump
const MirelModelTraits traits = {"Hj5530", MirelModelTraits::BaudCoding::hj, true,     true, 0xC1, 0x80, true, false,
                                 false,    {{{32, 16}, {32, 16}, {32, 16}}}, {32, 16}, false};
} // namespace

Hj5530Device::Hj5530Device(std::string file, int line) : MirelModel(traits, std::move(file), line) {}
