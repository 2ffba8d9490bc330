// SPDX-License-Identifier: GPL-3.0-or-later
#include "StackWalker.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <ucontext.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int maxFrames = 128;

std::uintptr_t FaultAddress(const void *context)
{
    const auto *uc = static_cast<const ucontext_t *>(context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

std::string Demangle(const char *name)
{
    if (!name)
        return "??";
    int status = 0;
    char *plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || !plain)
        return name;
    std::string result(plain);
    std::free(plain);
    return result;
}

} // namespace

StackWalker::StackWalker(int options, const char *symbolSearchPath, int processId, void *)
    : m_options(options),
      m_symbolSearchPath(symbolSearchPath ? symbolSearchPath : ""),
      m_processId(processId ? processId : static_cast<int>(getpid()))
{
}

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
    std::uintptr_t faultAddress = faultContext ? FaultAddress(faultContext) : 0;
    if (faultAddress) {
        for (int i = 0; i < count; ++i) {
            if (reinterpret_cast<std::uintptr_t>(frames[i]) == faultAddress) {
                first = i;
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
        // A return address points after the call; look up the call itself.
        const Dwarf_Addr lookup = returnAddress && address > 0 ? address - 1 : address;
        std::string function = "??";
        std::string module = "??";
        std::string source;
        Dwfl_Module *mod = dwfl ? dwfl_addrmodule(dwfl, lookup) : nullptr;
        if (mod) {
            const char *moduleName =
                dwfl_module_info(mod, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
            if (moduleName)
                module = moduleName;
            if (m_options & RetrieveSymbol)
                function = Demangle(dwfl_module_addrname(mod, lookup));
            if (m_options & RetrieveLine) {
                if (Dwfl_Line *src = dwfl_module_getsrc(mod, lookup)) {
                    int lineNumber = 0;
                    const char *file = dwfl_lineinfo(src, nullptr, &lineNumber, nullptr, nullptr, nullptr);
                    if (file)
                        source = std::string(file) + ":" + std::to_string(lineNumber);
                }
            }
        }
        std::snprintf(line, sizeof line, "#%-3d 0x%016" PRIxPTR " %s (%s)%s%s\n", number++, address, function.c_str(),
                      module.c_str(), source.empty() ? "" : " at ", source.c_str());
        OnOutput(line);
    };

    // The faulting instruction was not among the frames the unwinder saw: show it first.
    if (faultAddress)
        describe(faultAddress, false);
    for (int i = first; i < count; ++i)
        describe(reinterpret_cast<std::uintptr_t>(frames[i]), !(faultContext && i == first && !faultAddress));

    if (dwfl)
        dwfl_end(dwfl);
    return count > 0;
}
