#include "Timeout.h"

namespace general {

Timeout::Timeout()
    : TarsenAction(actTimeout)
{
}

Timeout::~Timeout() = default;

} // namespace general
