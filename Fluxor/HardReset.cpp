#include "HardReset.h"

namespace general {

HardReset::HardReset()
    : TarsenAction(actHardReset)
{
}

HardReset::~HardReset() = default;

} // namespace general
