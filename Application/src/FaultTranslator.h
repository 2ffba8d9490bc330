#pragma once

#include <string>

// Turns processor faults of the program into the fatal-error path: the call
// stack from the faulting instruction is written into the dump file and the
// process ends with status -1. Installed once by main, before anything else.
class FaultTranslator
{
public:
    static void Install();
    // Where the fault path writes its call stack; set once the path is known.
    static void DumpPath(const std::string &path);
    static std::string DumpPath();
};
