// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tq6620Device.h"

namespace {
// name, baud coding, timing byte, traced, broadcast flag, parity in 0x57, modem mode, peer,
// channels by setup script, other scripts, address in the dump
const MirelModelTraits traits = {"Tq6620", MirelModelTraits::BaudCoding::tq, true,     false, 0x45, 0x02, false, true,
                                 false,    {{{16, 0}, {32, 16}, {8, 48}}},   {16, 16}, false};
} // namespace

Tq6620Device::Tq6620Device(std::string file, int line) : MirelModel(traits, std::move(file), line) {}
