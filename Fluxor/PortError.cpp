#include "PortError.h"

namespace general {

PortError::PortError()
    : TarsenAction(actPortError)
{
}

PortError::~PortError() = default;

} // namespace general
