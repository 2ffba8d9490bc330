#include "AbortAction.h"

namespace general {

AbortAction::AbortAction()
    : TarsenAction(actAbort)
{
}

AbortAction::~AbortAction() = default;

} // namespace general
