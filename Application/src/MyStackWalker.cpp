/*
 * Sends the output of a stack walk of the current process to a text file, with OnOutput receiving
 * the text from the StackWalker base.
 */
#include "MyStackWalker.h"

#include "Utilities.h"

#include <cstdio>
#include <iostream>

#include <unistd.h>

MyStackWalker::MyStackWalker(std::string dumpPath)
    : StackWalker(OptionsAll, nullptr, static_cast<int>(getpid()), nullptr),
      m_dumpPath(std::move(dumpPath))
{
}

std::string MyStackWalker::DefaultDumpPath()
{
    return Utilities::FindWritable("Logs").toStdString() + "/DumpCallStack.txt";
}

void MyStackWalker::OnOutput(const char *text)
{
    // An empty path turns the output off.
    if (m_dumpPath.empty())
        return;
    // Opened per line so that whatever was written survives a second fault.
    std::FILE *file = std::fopen(m_dumpPath.c_str(), "a");
    if (!file) {
        std::cout << "Dump File not opened" << std::endl;
        return;
    }
    // fputs adds no line break, so the text must bring its own.
    std::fputs(text, file);
    std::fclose(file);
}
