// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utilities_export.h"

#include <string>

// Base of objects that record where they were created (source file and line).
// With Debug(true) every live instance is counted by its place of creation, so
// OutputMemoryLog() can list what was never freed.
class UTILITIES_EXPORT MemoryLogger
{
public:
    MemoryLogger(const char *file = "", int line = 0);
    // For a file name that is not a literal: the text is kept for the life of the program.
    MemoryLogger(const std::string &file, int line);
    MemoryLogger(const MemoryLogger &other);
    MemoryLogger &operator=(const MemoryLogger &other);
    virtual ~MemoryLogger();

    const char *CreatedInFile() const { return m_file; }
    int CreatedAtLine() const { return m_line; }

    static void Debug(bool on);
    static bool Debug();
    // Writes one line per place of creation with live objects to the log (category 8).
    static void OutputMemoryLog();
    // Number of live objects recorded while Debug was on.
    static long LiveCount();

private:
    void Register();
    void Unregister();

    const char *m_file = "";
    int m_line = 0;
    bool m_registered = false;
};
