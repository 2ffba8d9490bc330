// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fluxor_export.h"

#include <exception>

namespace general {

// Base of every error the libraries and the program throw: an error number with
// the source file and line of the throw (the same line its log line ends with).
// Thrown by value; the catcher owns the copy. `file` points to static text.
class FLUXOR_EXPORT ErrorType : public virtual std::exception
{
public:
    ErrorType(int code, const char *file, int line);
    ErrorType(const ErrorType &) = default;
    ErrorType &operator=(const ErrorType &) = default;
    ~ErrorType() override;

    int GetCode() const { return m_code; }
    const char *GetFile() const { return m_file; }
    int GetLine() const { return m_line; }

    void setLine(int line) { m_line = line; }
    void setFile(const char *file) { m_file = file; }
    void setLineAndFile(int line, const char *file)
    {
        m_line = line;
        m_file = file;
    }

private:
    int m_code = 0;
    const char *m_file = "";
    int m_line = 0;
};

} // namespace general
