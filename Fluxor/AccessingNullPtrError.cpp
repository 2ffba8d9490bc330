// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessingNullPtrError.h"

namespace general {

AccessingNullPtrError::AccessingNullPtrError(int code, const char *file, int line) : ErrorType(code, file, line) {}

AccessingNullPtrError::~AccessingNullPtrError() = default;

std::ostream &operator<<(std::ostream &os, const AccessingNullPtrError &error)
{
    // A null file name is replaced by an empty string, because streaming a null char pointer is
    // undefined; the two spaces on either side are still written.
    const char *file = error.GetFile() ? error.GetFile() : "";
    os << "AccessingNullPtrError: errno = " << error.GetCode() << "  " << file << "  " << error.GetLine() << std::endl;
    return os;
}

} // namespace general
