// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "DataFolder.h"
#include "Interruption.h"
#include "LogRoute.h"
#include "Output.h"
#include "PortwiseApplication.h"
#include "PortwiseTool.h"
#include "Preferences.h"

#include <QGuiApplication>

#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    // Known before the command line is parsed: a refused command line is a JSON error too.
    bool json = false;
    bool pages = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0)
            json = true;
        // Laying out printed pages needs fonts, which only a GUI application object has.
        if (std::strncmp(argv[i], "--pdf", 5) == 0 && argc > 1 && std::strcmp(argv[1], "report") == 0)
            pages = true;
    }
    Output output;
    output.JsonErrors(json);

    std::unique_ptr<QCoreApplication> app;
    if (pages) {
        // No window is ever shown: the pages are drawn off screen, also without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<PortwiseApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("portwise");
    QCoreApplication::setApplicationVersion(TUNEWRIGHT_VERSION);

    CommandLine commandLine;
    switch (commandLine.Parse(QCoreApplication::arguments())) {
    case CommandLine::Result::Help:
        output.Line(CommandLine::HelpText());
        return 0;
    case CommandLine::Result::Version:
        output.Line(QCoreApplication::applicationName() + " " + QCoreApplication::applicationVersion());
        return 0;
    case CommandLine::Result::Error:
        output.Error(commandLine.ErrorText());
        return output.Finish(2);
    case CommandLine::Result::Ok:
        break;
    }

    // A refused preference changes how the run behaves: say so before anything else.
    for (const QString &problem : Preferences::Instance().Problems())
        output.Progress("portwise: " + problem);

    if (commandLine.Get().noMemory)
        Preferences::Instance().RememberLineSettings(false);
    // --verbose: every category's trace on, and the log echoed on standard error.
    if (commandLine.Get().verbose) {
        LogRoute::ErrorSink(true);
        LogRoute::Trace(true);
    }

    // Snapshots and logs hold the radios' keys: the data folder is this user's alone.
    DataFolder::Secure();
    Interruption::Install();
    auto tool = std::make_unique<PortwiseTool>(output);
    const int status = output.Finish(tool->Run(commandLine.Get()));
    // Closing is bounded: every port thread wakes at once when asked to stop, and a
    // write waits at most its own wire time plus a second.
    tool.reset();
    return status;
}
