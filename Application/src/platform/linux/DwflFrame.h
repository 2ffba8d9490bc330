// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <ucontext.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// One frame of a call stack as the Linux platform code describes it: the faulting
// instruction of a signal context, and a frame's function, module and source line looked
// up in the modules a libdwfl session reported, written as one line. Shared by the stack
// walker, the crash dumps and the fault handler; internal to platform/linux. A value made
// by Lookup.
class DwflFrame
{
public:
    std::string function = "??";
    std::string module = "??";
    std::string source; // "file:line", empty where unknown

    // The instruction `context` (a signal handler's ucontext_t) stopped at; 0 without a
    // context or on an unknown processor. Safe in a signal handler.
    static std::uintptr_t FaultAddress(const void *context)
    {
        if (!context)
            return 0;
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

    // The C++ name of a linker symbol; the symbol as it is when it is none; "??" for null.
    static std::string Demangle(const char *name)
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

    // `address` looked up in `dwfl` (null: nothing is known). A return address points after
    // the call, so the call itself, one byte earlier, is looked up. The module is the one
    // dwfl reported; `symbol` and `line` choose what else is looked up.
    static DwflFrame Lookup(Dwfl *dwfl, std::uintptr_t address, bool returnAddress, bool symbol = true,
                            bool line = true)
    {
        DwflFrame frame;
        const Dwarf_Addr lookup = returnAddress && address > 0 ? address - 1 : address;
        Dwfl_Module *mod = dwfl ? dwfl_addrmodule(dwfl, lookup) : nullptr;
        if (!mod)
            return frame;
        if (const char *name = dwfl_module_info(mod, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
            frame.module = name;
        if (symbol)
            frame.function = Demangle(dwfl_module_addrname(mod, lookup));
        if (line) {
            if (Dwfl_Line *src = dwfl_module_getsrc(mod, lookup)) {
                int lineNumber = 0;
                if (const char *file = dwfl_lineinfo(src, nullptr, &lineNumber, nullptr, nullptr, nullptr))
                    frame.source = std::string(file) + ":" + std::to_string(lineNumber);
            }
        }
        return frame;
    }

    // "#3   0x00005581a2c4e8f1 function (module) at file:line", without a line end.
    std::string Line(int number, std::uintptr_t address) const
    {
        char head[48];
        std::snprintf(head, sizeof head, "#%-3d 0x%016" PRIxPTR, number, address);
        return std::string(head) + " " + function + " (" + module + ")" + (source.empty() ? "" : " at " + source);
    }
};
