// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortParityFix.h"

#include <termios.h>

#ifndef CMSPAR
#define CMSPAR 010000000000
#endif

bool PortParityFix::ClearStickyParity(int descriptor)
{
    if (descriptor < 0)
        return false;
    termios tio{};
    if (::tcgetattr(descriptor, &tio) != 0)
        return false;
    // With neither bit set, the port is left unwritten and this counts as success.
    if ((tio.c_cflag & (CMSPAR | PARODD)) == 0)
        return true;
    // PARENB is kept, so a port using odd parity switches to even.
    tio.c_cflag &= ~(CMSPAR | PARODD);
    return ::tcsetattr(descriptor, TCSANOW, &tio) == 0;
}

bool PortParityFix::HasParityBits(int descriptor)
{
    termios tio{};
    if (descriptor < 0 || ::tcgetattr(descriptor, &tio) != 0)
        return false;
    // PARENB counts here, so this can stay true after ClearStickyParity succeeds.
    return (tio.c_cflag & (PARENB | CMSPAR | PARODD)) != 0;
}
