// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResponseError.h"

namespace general {

// Both constructors set the same action code; the default one leaves the queue of commands empty.
ResponseError::ResponseError() : TarsenAction(actResponseError) {}

ResponseError::ResponseError(const std::queue<CommandSet> &batch) : TarsenAction(actResponseError), m_batch(batch) {}

ResponseError::~ResponseError() = default;

} // namespace general
