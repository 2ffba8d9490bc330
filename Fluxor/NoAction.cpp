#include "NoAction.h"

namespace general {

NoAction::NoAction()
    : TarsenAction(actNoAction)
{
}

NoAction::~NoAction() = default;

} // namespace general
