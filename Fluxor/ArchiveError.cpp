#include "ArchiveError.h"

namespace general {

ArchiveError::ArchiveError(int code, const char *file, int line)
    : ErrorType(code, file, line)
{
}

ArchiveError::~ArchiveError() = default;

} // namespace general
