#include "FaultTranslator.h"

#include "MyStackWalker.h"
#include "SE_Exception.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>

#include <unistd.h>

namespace {

// Set once at start-up, read by the handler: no allocation happens there for the path.
std::string dumpPath;
const int faultSignals[] = {SIGSEGV, SIGFPE, SIGBUS, SIGILL};

void WalkAndExit(const SE_Exception &fault)
{
    {
        MyStackWalker walker(dumpPath);
        walker.ShowCallstack(fault.pointers);
    }
    const timespec pause{0, 2 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    // The fault left the process in an unknown state: no destructors, no atexit handlers.
    _exit(-1);
}

void OnFault(int signal, siginfo_t *, void *context)
{
    SE_Exception fault;
    fault.code = static_cast<std::uint32_t>(signal);
    fault.pointers = context;
    WalkAndExit(fault);
}

} // namespace

void FaultTranslator::Install()
{
    // Its own stack, so that a stack overflow can still be reported; the
    // symbol lookup needs far more than the usual signal stack.
    static char alternateStack[1 << 20];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_sigaction = OnFault;
    // A second fault inside the walk ends the process the ordinary way.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : faultSignals)
        sigaction(signal, &action, nullptr);
}

void FaultTranslator::DumpPath(const std::string &path)
{
    dumpPath = path;
}

std::string FaultTranslator::DumpPath()
{
    return dumpPath;
}
