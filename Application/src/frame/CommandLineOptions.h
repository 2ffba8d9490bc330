// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The program's command line, read before the application object exists so that
// --help and --version work without a screen. Options take one or two dashes
// ("-advanced" is "--advanced", as the program has always accepted) and match by
// their whole name only. Qt's own options (-platform, -style, ...) are let through
// for the application object; anything else is refused.
class CommandLineOptions
{
public:
    // ShowCrash: print the newest crash dump and exit, without a window.
    enum class Outcome { Run, Help, Version, ShowCrash, Error };

    // `arguments` starts with the program name.
    explicit CommandLineOptions(const QStringList &arguments);
    CommandLineOptions(int argc, const char *const *argv);

    Outcome Result() const { return m_outcome; }
    bool Advanced() const { return m_advanced; }
    bool ShowSettings() const { return m_showSettings; }
    bool CheckStart() const { return m_checkStart; }
    // What was wrong, with a hint where to look; empty unless Result() is Error.
    QString ErrorText() const { return m_error; }

    static QString HelpText();
    // The program's name and version ("Tunewright 1.0"), from the application object's data.
    static QString VersionText();

    // Help, version or error: prints it (standard output, or standard error for an error)
    // and returns the exit status (0, or 2 for an error). -1 when the program should run
    // or show a crash dump.
    int Report() const;

    // Applies the options to the preferences; settings stay shown in every case.
    void Apply() const;

private:
    void Parse(const QStringList &arguments);

    Outcome m_outcome = Outcome::Run;
    bool m_advanced = false;
    bool m_showSettings = false;
    bool m_checkStart = false;
    QString m_error;
};
