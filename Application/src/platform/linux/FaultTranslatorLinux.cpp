// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FaultTranslator.h"

#include "DwflFrame.h"
#include "SafeFile.h"

#include <QString>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Set at start-up, only read by the handler.
std::atomic<int> folderFd{-1};
long utcOffset = 0;
std::atomic<bool> handling{false};
const int faultSignals[] = {SIGSEGV, SIGFPE, SIGBUS, SIGILL, SIGABRT};
const int maxFrames = 128;

// ---- async-signal-safe text: no allocation, no locale, no stdio ----

struct Buffer
{
    char text[256];
    size_t size = 0;

    void Add(const char *s)
    {
        while (*s && size < sizeof text)
            text[size++] = *s++;
    }
    void Decimal(unsigned long value, int width = 0)
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value && n < 24);
        while (n < width && n < 24)
            digits[n++] = '0';
        while (n > 0 && size < sizeof text)
            text[size++] = digits[--n];
    }
    void Hex(std::uintptr_t value)
    {
        Add("0x");
        for (int shift = static_cast<int>(sizeof value * 8) - 4; shift >= 0; shift -= 4)
            if (size < sizeof text)
                text[size++] = "0123456789abcdef"[(value >> shift) & 0xF];
    }
    void Write(int fd) const { SafeFile::WriteAll(fd, text, static_cast<qint64>(size)); }
};

// "DumpCallStack-yyyyMMdd-HHmmss[-n].txt" in local time (the offset taken at start).
void DumpName(Buffer &name, int attempt)
{
    long long seconds = static_cast<long long>(time(nullptr)) + utcOffset;
    long long days = seconds / 86400;
    long rest = static_cast<long>(seconds % 86400);
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date from a day count (proleptic Gregorian calendar).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);

    name.Add("DumpCallStack-");
    name.Decimal(static_cast<unsigned long>(year), 4);
    name.Decimal(month, 2);
    name.Decimal(day, 2);
    name.Add("-");
    name.Decimal(static_cast<unsigned long>(rest / 3600), 2);
    name.Decimal(static_cast<unsigned long>(rest / 60 % 60), 2);
    name.Decimal(static_cast<unsigned long>(rest % 60), 2);
    if (attempt > 1) {
        name.Add("-");
        name.Decimal(static_cast<unsigned long>(attempt));
    }
    name.Add(".txt");
    name.text[name.size < sizeof name.text ? name.size : sizeof name.text - 1] = '\0';
}

const char *SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGFPE:
        return "SIGFPE";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    }
    return "signal";
}

void WriteDump(int signal, const void *context)
{
    const int folder = folderFd.load();
    if (folder < 0)
        return;
    int fd = -1;
    for (int attempt = 1; fd < 0 && attempt < 100; ++attempt) {
        Buffer name;
        DumpName(name, attempt);
        fd = openat(folder, name.text, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return;
    }
    if (fd < 0)
        return;

    Buffer head;
    head.Add("Crash of process ");
    head.Decimal(static_cast<unsigned long>(getpid()));
    head.Add(": signal ");
    head.Decimal(static_cast<unsigned long>(signal));
    head.Add(" (");
    head.Add(SignalName(signal));
    head.Add(")\nraw frames:\n");
    head.Write(fd);

    // The faulting instruction first (as it is: no return address), then the callers below
    // the handler's own frames.
    void *frames[maxFrames];
    const int count = backtrace(frames, maxFrames);
    const std::uintptr_t pc = DwflFrame::FaultAddress(context);
    int first = 0;
    if (pc) {
        Buffer line;
        line.Add("pc ");
        line.Hex(pc);
        line.Add("\n");
        line.Write(fd);
        first = count;
        for (int i = 0; i < count; ++i)
            if (reinterpret_cast<std::uintptr_t>(frames[i]) == pc) {
                first = i + 1;
                break;
            }
        // The unwinder did not reach the faulting frame: keep every frame but the handler's.
        if (first == count)
            first = 2;
    }
    for (int i = first; i < count; ++i) {
        Buffer line;
        line.Add("ret ");
        line.Hex(reinterpret_cast<std::uintptr_t>(frames[i]));
        line.Add("\n");
        line.Write(fd);
    }

    // The memory map turns the addresses into module offsets when the dump is read.
    Buffer maps;
    maps.Add("maps:\n");
    maps.Write(fd);
    const int in = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (in >= 0) {
        char block[4096];
        ssize_t got;
        while ((got = read(in, block, sizeof block)) > 0)
            SafeFile::WriteAll(fd, block, got);
        close(in);
    }
    close(fd);
}

void OnFault(int signal, siginfo_t *, void *context)
{
    const int saved = errno;
    // A fault in another thread meanwhile only waits for the default action below.
    if (!handling.exchange(true))
        WriteDump(signal, context);
    // The handler was reset on entry (SA_RESETHAND): the default action ends the process
    // (and lets the core-dump collector have it) as soon as the signal is unblocked.
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, signal);
    sigprocmask(SIG_UNBLOCK, &mask, nullptr);
    raise(signal);
    errno = saved;
}

} // namespace

void FaultTranslator::Install()
{
    // Its own stack, so that a stack overflow of the main thread can still be reported.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);

    // The first backtrace() loads the unwinder (which allocates): done here, not in the handler.
    void *warm[2];
    backtrace(warm, 2);

    const time_t now = time(nullptr);
    struct tm local
    {};
    localtime_r(&now, &local);
    utcOffset = local.tm_gmtoff;

    struct sigaction action
    {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : faultSignals)
        sigaction(signal, &action, nullptr);
}

bool FaultTranslator::DumpFolder(const std::string &folder)
{
    QString error;
    int fd = -1;
    if (SafeFile::CheckFolder(QString::fromStdString(folder), error))
        fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int old = folderFd.exchange(fd);
    if (old >= 0)
        close(old);
    return fd >= 0;
}
