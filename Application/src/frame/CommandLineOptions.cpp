// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/CommandLineOptions.h"

#include "Preferences.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <iostream>

namespace {

// Options QGuiApplication and QApplication take out of the arguments themselves.
const QStringList qtOptionsWithValue = {"platform",
                                        "platformpluginpath",
                                        "platformtheme",
                                        "plugin",
                                        "qwindowgeometry",
                                        "geometry",
                                        "qwindowicon",
                                        "icon",
                                        "qwindowtitle",
                                        "title",
                                        "session",
                                        "style",
                                        "stylesheet",
                                        "display",
                                        "name",
                                        "visual",
                                        "fontengine",
                                        "dialogs",
                                        "qmljsdebugger"};
// Kept apart from the list above because these take no value: the argument after one of them must
// still be parsed by itself.
const QStringList qtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

QString ProgramName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Tunewright") : name;
}

} // namespace

CommandLineOptions::CommandLineOptions(const QStringList &arguments)
{
    Parse(arguments);
}

// Decodes the arguments from the local 8-bit encoding. A null argv gives an empty list and a null
// entry an empty string.
CommandLineOptions::CommandLineOptions(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc && argv; ++i)
        arguments << QString::fromLocal8Bit(argv[i] ? argv[i] : "");
    Parse(arguments);
}

// The first match in this order decides the outcome: parse error, help, version, stray argument,
// crash dump, normal run. So "--help extra" shows the help, while "--help --bogus" is an error.
// The three switches at the end are read only for a normal run.
void CommandLineOptions::Parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Makes "-style" mean the same as "--style"; by default Qt would read it as the single letters
    // s, t, y, l and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"}), version(QStringList{"v", "version"}), advanced("advanced"),
        showSettings("showsettings"), checkStart("check-start"), showCrash("show-crash");
    parser.addOptions({help, version, advanced, showSettings, checkStart, showCrash});
    // Qt's options are declared so that they are not refused as unknown. Those with a value must
    // say so: otherwise "fusion" in "-style fusion" would be left over as a stray argument.
    for (const QString &name : qtOptionsWithValue) {
        QCommandLineOption option(name, QString(), "value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString &name : qtFlags) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString hint = QStringLiteral("Try '%1 --help' for the options.").arg(ProgramName());
    // The parser takes the first entry for the program name and skips it, so an empty list is
    // given one.
    if (!parser.parse(arguments.isEmpty() ? QStringList{ProgramName()} : arguments)) {
        m_outcome = Outcome::Error;
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Names come back without dashes, so the arguments are searched for the single-dash
            // form. For "-foo=1" the name is "foo" and the message says '-foo'; "--foo" does not
            // match and keeps both dashes.
            const QString name = unknown.first();
            // Show it the way it was typed.
            QString typed = "--" + name;
            for (const QString &argument : arguments)
                if (argument == "-" + name || argument.startsWith("-" + name + "="))
                    typed = "-" + name;
            m_error = QStringLiteral("unknown option '%1'. %2").arg(typed, hint);
        } else {
            // Here the options are known but misused, such as one that lacks its value, and the
            // parser's own text says which.
            m_error = parser.errorText() + " " + hint;
        }
        return;
    }
    if (parser.isSet(help)) {
        m_outcome = Outcome::Help;
        return;
    }
    if (parser.isSet(version)) {
        m_outcome = Outcome::Version;
        return;
    }
    if (!parser.positionalArguments().isEmpty()) {
        m_outcome = Outcome::Error;
        m_error = QStringLiteral("unexpected argument '%1'. %2").arg(parser.positionalArguments().first(), hint);
        return;
    }
    if (parser.isSet(showCrash)) {
        m_outcome = Outcome::ShowCrash;
        return;
    }
    m_advanced = parser.isSet(advanced);
    m_showSettings = parser.isSet(showSettings);
    m_checkStart = parser.isSet(checkStart);
}

// The exit status in the last line has to agree with what Report returns for an error.
QString CommandLineOptions::HelpText()
{
    return QStringLiteral("Usage: %1 [OPTIONS]\n"
                          "\n"
                          "Configuration wizard for Mirel serial spread-spectrum radio modules.\n"
                          "\n"
                          "Options (one dash or two):\n"
                          "  -h, --help        show this text and exit\n"
                          "  -v, --version     show the version and exit\n"
                          "  --advanced        switch on the advanced features: manual operations and\n"
                          "                    editing of all parameters\n"
                          "  --showsettings    accepted for compatibility; settings are always shown\n"
                          "  --check-start     check an installation: open the main window, report whether\n"
                          "                    the start page and the style sheets were loaded, and exit\n"
                          "                    with 0 (loaded) or 1\n"
                          "  --show-crash      print the newest crash dump, with function names where\n"
                          "                    debug symbols are installed, and exit\n"
                          "\n"
                          "Qt's own options (-platform, -style, -reverse, ...) are accepted too.\n"
                          "Exit status: 2 for an unknown option or argument.\n")
        .arg(ProgramName());
}

QString CommandLineOptions::VersionText()
{
    return ProgramName() + " " + QCoreApplication::applicationVersion();
}

// Returns the exit code when the command line has been dealt with: 0 after help or version, 2
// after an error, which goes to standard error. -1 means that nothing was printed and the caller
// has to go on with the run or the crash dump.
int CommandLineOptions::Report() const
{
    switch (m_outcome) {
    case Outcome::Help:
        std::cout << HelpText().toStdString() << std::flush;
        return 0;
    case Outcome::Version:
        std::cout << VersionText().toStdString() << std::endl;
        return 0;
    case Outcome::Error:
        std::cerr << ProgramName().toStdString() << ": " << m_error.toStdString() << std::endl;
        return 2;
    case Outcome::Run:
    case Outcome::ShowCrash:
        break;
    }
    return -1;
}

// Without --advanced the stored preference is left as it is, not switched off. Settings are
// unhidden on each call, whether or not --showsettings was given.
void CommandLineOptions::Apply() const
{
    if (m_advanced)
        Preferences::Instance().AdvancedFeatures(true);
    Preferences::Instance().HideSettings(false);
}
