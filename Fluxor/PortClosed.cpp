#include "PortClosed.h"

namespace general {

PortClosed::PortClosed()
    : TarsenAction(actPortClosed)
{
}

PortClosed::~PortClosed() = default;

} // namespace general
