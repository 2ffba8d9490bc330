#include "SoftReset.h"

namespace general {

SoftReset::SoftReset()
    : TarsenAction(actSoftReset)
{
}

SoftReset::~SoftReset() = default;

} // namespace general
