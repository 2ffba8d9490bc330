// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

namespace general {

// Reading or writing a stored archive failed.
// Thrown by value after a log line; the catcher owns the copy.
class FLUXOR_EXPORT ArchiveError : public ErrorType
{
public:
    ArchiveError(int code, const char *file, int line);
    ArchiveError(const ArchiveError &) = default;
    ArchiveError &operator=(const ArchiveError &) = default;
    ~ArchiveError() override;
};

} // namespace general
