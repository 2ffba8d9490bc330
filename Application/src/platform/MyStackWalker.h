// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/StackWalker.h"

#include <string>

// The program's stack walker for errors caught outside a signal handler (an exception
// that reached the event loop): collects the walk and writes it as one new crash dump.
// Created on the stack where the error is handled.
class MyStackWalker : public StackWalker
{
public:
    MyStackWalker();

    // Writes what was walked as a new dump (CrashDump::Write); its path, or empty.
    std::string Save() const;

protected:
    void OnOutput(const char *text) override;

private:
    std::string m_text;
};
