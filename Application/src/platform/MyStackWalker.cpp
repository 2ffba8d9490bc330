// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MyStackWalker.h"

#include "platform/CrashDump.h"

#include <unistd.h>

// Gathers the lines of a walk through this process in m_text; ShowCallstack has to run before
// Save, which stores them.
MyStackWalker::MyStackWalker() : StackWalker(OptionsAll, nullptr, static_cast<int>(getpid()), nullptr) {}

std::string MyStackWalker::Save() const
{
    return CrashDump::Write(QString::fromStdString(m_text)).toStdString();
}

void MyStackWalker::OnOutput(const char *text)
{
    m_text += text;
}
