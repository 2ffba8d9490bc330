// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tq6680Device.h"

namespace {
// name, baud coding, timing byte, traced, broadcast flag, parity in 0x57, modem mode, peer,
// channels by setup script, other scripts, address in the dump
const MirelModelTraits traits = {"Tq6680", MirelModelTraits::BaudCoding::tq, true,     false, 0xC1, 0x80, false, true,
                                 true,     {{{32, 16}, {32, 16}, {32, 16}}}, {32, 16}, true};
} // namespace

Tq6680Device::Tq6680Device(std::string file, int line) : MirelModel(traits, std::move(file), line) {}
