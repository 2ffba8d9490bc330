#include "MessageException.h"

namespace general {

MessageException::MessageException(int code, const char *file, int line)
    : ErrorType(code, file, line)
{
}

MessageException::~MessageException() = default;

} // namespace general
