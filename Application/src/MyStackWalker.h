#pragma once

#include "StackWalker.h"

#include <string>

// The program's stack walker: appends every line of the walk to the dump file.
// Created where a fatal error is handled, with the dump file's full path.
class MyStackWalker : public StackWalker
{
public:
    explicit MyStackWalker(std::string dumpPath);

    // Utilities::FindWritable("Logs") followed by "/DumpCallStack.txt".
    static std::string DefaultDumpPath();

protected:
    void OnOutput(const char *text) override;

private:
    std::string m_dumpPath;
};
