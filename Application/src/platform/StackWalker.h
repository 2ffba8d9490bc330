// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Writes a symbolic call stack (function, module, and file:line where debug
// information exists), one line at a time, through the OnOutput hook. Created
// on the stack where a fatal error is handled; the platform part is chosen by CMake.
class StackWalker
{
public:
    enum Options {
        RetrieveNone = 0,
        RetrieveSymbol = 1,
        RetrieveLine = 2,
        RetrieveModuleInfo = 4,
        RetrieveFileVersion = 8,
        SymBuildPath = 16,
        SymUseSymSrv = 32,
        OptionsAll = 63,
    };

    explicit StackWalker(int options = OptionsAll, const char *symbolSearchPath = nullptr, int processId = 0,
                         void *process = nullptr);
    virtual ~StackWalker();
    StackWalker(const StackWalker &) = delete;
    StackWalker &operator=(const StackWalker &) = delete;

    // Walks the calling thread's stack. With the context record of a fault the
    // walk starts at the faulting instruction; without one, at the caller.
    bool ShowCallstack(const void *faultContext = nullptr);

protected:
    // Receives each line of the report, line end included.
    virtual void OnOutput(const char *text);

private:
    int m_options = OptionsAll;
    std::string m_symbolSearchPath;
    int m_processId = 0;
};
