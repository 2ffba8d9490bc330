// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/CommandLineOptions.h"
#include "platform/CrashDump.h"
#include "DataFolder.h"
#include "platform/FaultTranslator.h"
#include "PanekitLog.h"
#include "frame/MainWindow.h"
#include "MemoryLogger.h"
#include "frame/MyApplication.h"
#include "platform/MyStackWalker.h"
#include "frame/ResourceLocator.h"
#include "platform/SE_Exception.h"
#include "frame/StartCheck.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStringList>

#include <iostream>

#include <unistd.h>

int main(int argc, char *argv[])
{
    FaultTranslator::Install();
    // Help, version and a wrong option are answered before anything needs a screen.
    QCoreApplication::setApplicationName("Tunewright");
    QCoreApplication::setApplicationVersion(TUNEWRIGHT_VERSION);
    const CommandLineOptions options(argc, argv);
    // The newest crash dump, with names, for whoever looks into a crash; no window.
    if (options.Result() == CommandLineOptions::Outcome::ShowCrash)
        return CrashDump::Show(std::cout);
    if (options.Result() != CommandLineOptions::Outcome::Run)
        return options.Report();
    // Page texts, images and help are read from the "html" and "Help" folders of the
    // working directory: the folder holding them becomes the working directory before
    // anything reads a file.
    const ResourceLocator locator(ResourceLocator::ProgramDir(argc > 0 ? argv[0] : nullptr));
    QString resourceDir = locator.Locate();
    if (!resourceDir.isEmpty() && !ResourceLocator::Enter(resourceDir))
        resourceDir.clear();
    // Plugins deployed with the resources come first; the Qt installation's own
    // (platform plugins included) stay reachable.
    QCoreApplication::setLibraryPaths(QStringList()
                                      << "./plugins" << QLibraryInfo::location(QLibraryInfo::PluginsPath));

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    auto *app = new MyApplication(argc, argv);
    QGuiApplication::setDesktopFileName("tunewright");
    if (resourceDir.isEmpty()) {
        const QString message = locator.MissingMessage();
        std::cerr << message.toStdString() << std::endl;
        // Without a screen nobody would see (or close) a message box.
        const QString platform = QGuiApplication::platformName();
        if (platform != "offscreen" && platform != "minimal")
            QMessageBox::critical(nullptr, "Tunewright", message);
        delete app;
        return 1;
    }

    // The data folder's secrets (profiles, snapshots, logs) are this user's alone.
    DataFolder::Secure();
    // Dumps of earlier crashes are kept (and get their names now); a new crash adds one.
    CrashDump::Prepare();

    MainWindow *window = nullptr;
    StartCheck *check = nullptr;
    int result = 0;
    try {
        MemoryLogger::Debug(false);
        options.Apply();
        window = new MainWindow();
        window->show();
        if (options.CheckStart()) {
            check = new StartCheck(window, resourceDir);
            check->Schedule();
        }
        result = app->exec();
        delete check;
        check = nullptr;
        TW_LOG_TEXT(lcGui, logDevice, "App shut down...");
        delete window;
        window = nullptr;
        MemoryLogger::OutputMemoryLog();
    } catch (const SE_Exception &fault) {
        TW_LOG(lcGui, logError, "main: a processor fault was caught");
        MyStackWalker walker;
        walker.ShowCallstack(fault.pointers);
        walker.Save();
        _exit(-1);
    } catch (const std::exception &) {
        TW_LOG(lcGui, logError, "main: a std::exception was caught");
        delete check;
        delete window;
        delete app;
        return 1;
    } catch (...) {
        TW_LOG(lcGui, logError, "main: an exception of no known type was caught");
        delete check;
        delete window;
        delete app;
        return 1;
    }
    delete app;
    return result;
}
