// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StackWalker.h"

#include "DwflFrame.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

const int maxFrames = 128;

} // namespace

// Process id 0 stands for the running process, and a null search path becomes an empty string,
// since std::string cannot be made from null.
StackWalker::StackWalker(int options, const char *symbolSearchPath, int processId, void *)
    : m_options(options), m_symbolSearchPath(symbolSearchPath ? symbolSearchPath : ""),
      m_processId(processId ? processId : static_cast<int>(getpid()))
{}

StackWalker::~StackWalker() = default;

void StackWalker::OnOutput(const char *text)
{
    std::fputs(text, stdout);
}

bool StackWalker::ShowCallstack(const void *faultContext)
{
    void *frames[maxFrames];
    const int count = backtrace(frames, maxFrames);

    // With a fault, skip the handler's own frames: start at the faulting instruction.
    int first = 1;
    std::uintptr_t faultAddress = DwflFrame::FaultAddress(faultContext);
    if (faultAddress) {
        for (int i = 0; i < count; ++i) {
            if (reinterpret_cast<std::uintptr_t>(frames[i]) == faultAddress) {
                first = i;
                // Zero records that the frame was found, so the loop below shows it. A value that
                // is still set makes it a line of its own before the others.
                faultAddress = 0;
                break;
            }
        }
    }

    char *debugPath = m_symbolSearchPath.empty() ? nullptr : const_cast<char *>(m_symbolSearchPath.c_str());
    const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                      debugPath ? &debugPath : nullptr};
    Dwfl *dwfl = dwfl_begin(&callbacks);
    if (dwfl) {
        dwfl_report_begin(dwfl);
        // After a failure of either call the session is ended and null is used instead, which
        // Lookup accepts.
        if (dwfl_linux_proc_report(dwfl, m_processId) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0) {
            dwfl_end(dwfl);
            dwfl = nullptr;
        }
    }

    char line[1024];
    std::snprintf(line, sizeof line, "Call stack of process %d%s:\n", m_processId,
                  faultContext ? " from the faulting instruction" : "");
    OnOutput(line);

    int number = 0;
    auto describe = [&](std::uintptr_t address, bool returnAddress) {
        const DwflFrame frame = DwflFrame::Lookup(dwfl, address, returnAddress, (m_options & RetrieveSymbol) != 0,
                                                  (m_options & RetrieveLine) != 0);
        OnOutput((frame.Line(number++, address) + "\n").c_str());
    };

    // The faulting instruction was not among the frames the unwinder saw: show it first.
    if (faultAddress)
        describe(faultAddress, false);
    // Return addresses are looked up one byte earlier, the faulting instruction as it is. If it
    // was found at index 5, frame 5 is taken unchanged and those from 6 on as return addresses.
    for (int i = first; i < count; ++i)
        describe(reinterpret_cast<std::uintptr_t>(frames[i]), !(faultContext && i == first && !faultAddress));

    if (dwfl)
        dwfl_end(dwfl);
    return count > 0;
}
