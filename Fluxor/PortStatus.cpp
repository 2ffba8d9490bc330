// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortStatus.h"

namespace general {

// Fixes the action code at construction; assignment takes a copy, then transfers the base part and
// the status number.
PortStatus::PortStatus() : TarsenAction(actPortStatus) {}

PortStatus &PortStatus::operator=(PortStatus other)
{
    TarsenAction::operator=(other);
    m_status = other.m_status;
    return *this;
}

PortStatus::~PortStatus() = default;

} // namespace general
