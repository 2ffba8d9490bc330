// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the application object: start on the splash page, the
// main menu, the Home switch, a refused exit, the log level, the command-line
// options, and the fatal-error path (run in child processes of this binary).
#include "BaseWizardPage.h"
#include "frame/CommandLineOptions.h"
#include "menu/ControlContent.h"
#include "platform/CrashDump.h"
#include <tunewright/engine/DevicesFound.h>
#include "EventLogger.h"
#include "platform/FaultTranslator.h"
#include "HtmlActionButton.h"
#include "LogControlsFrame.h"
#include "LogDockWidget.h"
#include "LoggerTS.h"
#include "PanekitLog.h"
#include "PortwiseLog.h"
#include <tunewright/engine/EngineLog.h>
#include "frame/MainWindow.h"
#include "frame/MyApplication.h"
#include "NavigationContainer.h"
#include "Preferences.h"
#include <tunewright/engine/SearchManager.h>
#include "SerialSettings.h"
#include "TestRadios.h"
#include "Utilities.h"
#include "WizardDriver.h"
#include "frame/WizardPage.h"
#include "frame/WizardPageFactory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <malloc.h>
#include <sys/resource.h>

// Lets the enum travel through a test data column and QFETCH. The macro has to stand outside any
// namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(CommandLineOptions::Outcome)

// A failed comparison of outcomes names them.
static char *toString(CommandLineOptions::Outcome outcome)
{
    // QtTest frees the returned text with delete[], which is why each branch hands out a copy made
    // by qstrdup. There is no default branch, so a compiler that checks switches can point out an
    // outcome added later; until then it would print as its number.
    switch (outcome) {
    case CommandLineOptions::Outcome::Run:
        return qstrdup("Run");
    case CommandLineOptions::Outcome::Help:
        return qstrdup("Help");
    case CommandLineOptions::Outcome::Version:
        return qstrdup("Version");
    case CommandLineOptions::Outcome::ShowCrash:
        return qstrdup("ShowCrash");
    case CommandLineOptions::Outcome::Error:
        return qstrdup("Error");
    }
    return qstrdup(QByteArray::number(static_cast<int>(outcome)).constData());
}

namespace {

// Arguments by which main() recognises a child process. Each one selects a way of crashing in
// ChildMain(), and RunChild() passes it as the sole argument.
const char *const throwChild = "--child-throw-from-slot";
const char *const faultChild = "--child-processor-fault";
const char *const allocatorFaultChild = "--child-fault-in-allocator";
const char *const switchChild = "--child-switch-without-row";

QString Name(MainWindow &window)
{
    return QString::fromStdString(window.CurrentPage()->Name());
}

// The state of both navigation buttons as one value, so that a single QCOMPARE checks all six
// properties and a failure prints them together.
struct Buttons
{
    bool leftShown, leftEnabled;
    QString left;
    bool rightShown, rightEnabled;
    QString right;
    bool operator==(const Buttons &o) const
    {
        return leftShown == o.leftShown && leftEnabled == o.leftEnabled && left == o.left &&
               rightShown == o.rightShown && rightEnabled == o.rightEnabled && right == o.right;
    }
};

Buttons Read(BaseWizardPage *wizard)
{
    // The values fill the struct by position, so their order has to follow the order of its
    // fields.
    return {wizard->IsLeftShown(),  wizard->IsLeftEnabled(),  wizard->LeftText(),
            wizard->IsRightShown(), wizard->IsRightEnabled(), wizard->RightText()};
}

char *toString(const Buttons &b)
{
    // QtTest finds this overload because it shares the namespace of Buttons. The flags print as 1
    // or 0, for example right(1,1,'Continue') for a button that is shown and enabled.
    return qstrdup(QString("left(%1,%2,'%3') right(%4,%5,'%6')")
                       .arg(b.leftShown)
                       .arg(b.leftEnabled)
                       .arg(b.left)
                       .arg(b.rightShown)
                       .arg(b.rightEnabled)
                       .arg(b.right)
                       .toUtf8()
                       .constData());
}

// Runs this test binary as a child with one of the child arguments and a data folder (a
// fresh one unless given); `dump` is the newest crash dump, its frames named here.
struct ChildRun
{
    // The child's own exit code, or -1000 when it had to be killed because it did not end in time.
    // No process can return that number, since an exit status has only eight bits.
    int exitCode = 0;
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString dump;
    // Paths of the dumps in the child's log folder, newest first.
    QStringList dumps;
};

// The crash tests need a process that may die, so this binary starts itself again. The data
// folder, settings file and platform are set in the child's environment alone; the parent's
// settings and logs stay as they are.
ChildRun RunChild(const char *mode, const QString &dataFolder = QString())
{
    QTemporaryDir fresh;
    const QString dataPath = dataFolder.isEmpty() ? fresh.path() : dataFolder;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TUNEWRIGHT_DATA_DIR", dataPath);
    env.insert("TUNEWRIGHT_SETTINGS_FILE", dataPath + "/settings.ini");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The fault is the program's own to report: under AddressSanitizer its handler would
    // otherwise take the signal first.
    const QString asan = env.value("ASAN_OPTIONS");
    // Added behind what the user has set, so those options stay in force: "detect_leaks=0" becomes
    // "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1".
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "handle_segv=0:allow_user_segv_handler=1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    ChildRun run;
    // Generous for a loaded machine; a handler that waits on a lock never ends at all.
    if (!child.waitForFinished(60000)) {
        // After the kill the child is waited for once more, so that it is gone before the QProcess
        // object is destroyed.
        child.kill();
        child.waitForFinished();
        run.exitCode = -1000;
        return run;
    }
    run.exitCode = child.exitCode();
    run.status = child.exitStatus();
    run.dumps = CrashDump::Dumps(dataPath + "/Logs");
    // The text is read while the folder is there: a fresh folder is deleted with its files when
    // this function returns. A test that wants to open a dump afterwards passes a folder of its
    // own.
    if (!run.dumps.isEmpty()) {
        QFile dump(run.dumps.first());
        if (dump.open(QIODevice::ReadOnly | QIODevice::Text))
            run.dump = CrashDump::Symbolised(QString::fromUtf8(dump.readAll()));
    }
    return run;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
QString ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Called from a timer slot, so the exception leaves through Qt's event delivery and passes
// MyApplication::notify, the frame the test looks for in the dump.
__attribute__((noinline)) void ThrowFromSlot()
{
    throw std::runtime_error("slot failed");
}

// A volatile pointer keeps an optimising compiler from proving the write away.
int *volatile nowhere = nullptr;

// Left uninstrumented: the sanitizers would stop on the write before the processor faults.
__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteThroughNullPointer()
{
    *nowhere = 1;
}

// A stream whose every write faults: standard error while malloc_stats() prints, which it
// does holding the allocator's lock.
__attribute__((noinline, no_sanitize("address", "undefined"))) ssize_t FaultingWrite(void *, const char *, size_t)
{
    *nowhere = 2;
    return -1;
}

// Builds the worst moment for a fault handler: the thread that faults already holds the
// allocator's lock, so a handler that allocates memory would wait for itself for ever.
__attribute__((noinline)) void FaultHoldingTheAllocatorLock()
{
    cookie_io_functions_t functions{};
    // Writing is the one operation the stream gets; a write is all that malloc_stats() does with
    // it.
    functions.write = FaultingWrite;
    FILE *faulting = fopencookie(nullptr, "w", functions);
    // Without a buffer the first piece of text goes straight to FaultingWrite(). With one, the
    // text could stay in memory and the fault would come only at a later flush, outside the lock.
    setvbuf(faulting, nullptr, _IONBF, 0);
    // In glibc stderr is an ordinary variable, and malloc_stats() prints to whatever stream it
    // holds.
    stderr = faulting;
    malloc_stats();
    // An allocator without that report (a sanitizer's) still faults, only without the lock.
    WriteThroughNullPointer();
}

// Runs in the child in place of the tests. The two processor faults use a plain QCoreApplication
// with the fault handler installed by hand; the two exceptions use MyApplication, whose notify()
// they have to pass through.
int ChildMain(int argc, char *argv[], const QString &mode)
{
    if (mode == faultChild || mode == allocatorFaultChild) {
        // The crash still reaches the system's collector; no core file from the tests.
        const struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        FaultTranslator::Install();
        QCoreApplication app(argc, argv);
        CrashDump::Prepare();
        // The zero timer delays the fault until exec() is running, so it strikes inside the event
        // loop.
        if (mode == allocatorFaultChild)
            QTimer::singleShot(0, &app, [] { FaultHoldingTheAllocatorLock(); });
        else
            QTimer::singleShot(0, &app, [] { WriteThroughNullPointer(); });
        return app.exec();
    }
    // No handler is installed here by hand, unlike in the branch above: this child relies on what
    // MyApplication brings along.
    MyApplication app(argc, argv);
    if (mode == switchChild) {
        // The splash page has no row for condition 42: the lookup raises general::UnhandledEvent.
        MainWindow window;
        // Navigate() is called from the event loop and not directly, because an exception thrown
        // before exec() would never reach MyApplication::notify.
        QTimer::singleShot(0, &window, [&window] {
            TransitionEvent event(TransitionEvent::Forward, 42);
            window.Navigate(event);
        });
        return app.exec();
    }
    QTimer::singleShot(0, &app, [] { ThrowFromSlot(); });
    return app.exec();
}

} // namespace

// init() and cleanup() run around every test and every data row, so each starts with a new
// MainWindow. Preferences, loggers and log rules are shared by the whole process, however, so a
// test that changes them for a check either puts them back or relies on init(). The crash tests at
// the end do their damage in child processes.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsOnSplash();
    void continueLeadsToMainMenuAndHomeComesBack();
    void canExitFalseLeavesEverythingUntouched();
    void mainMenu_data();
    void mainMenu();
    void mainMenuKeepsOneChoice();
    void traceSetUp_data();
    void traceSetUp();
    void logControlsReachTheLoggers();
    void queuedTypesAreRegistered();
    void logLevel_data();
    void logLevel();
    void styleSheetFromFiles_data();
    void styleSheetFromFiles();
    void options_data();
    void options();
    void exceptionFromSlotWritesDumpAndEndsWithMinusOne();
    void processorFaultWritesDumpAndEndsBySignal();
    void faultHoldingTheAllocatorLockEndsAndLeavesDump();
    void twoCrashesKeepTwoDumps();
    void dumpsBeyondTenAreRemovedOldestFirst();
    void switchWithoutRowEndsTheRun();

private:
    // Owned here so that cleanup() can destroy it even after a failed check. Some tests reset it
    // themselves, to build the window again under other settings.
    std::unique_ptr<MainWindow> m_window;
};

void MainWindowTest::init()
{
    // Some tests leave the advanced features switched on. This has to come before the window is
    // made, since the main menu depends on it when it is built.
    Preferences::Instance().AdvancedFeatures(false);
    m_window = std::make_unique<MainWindow>();
}

void MainWindowTest::cleanup()
{
    m_window.reset();
    // Objects released with deleteLater() normally wait for an event loop. Sending their events
    // now removes them before the next window is created.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MainWindowTest::startsOnSplash()
{
    MainWindow &window = *m_window;
    QCOMPARE(window.objectName(), QString("MainWindow"));
    QCOMPARE(window.size(), QSize(900, 600));
    QCOMPARE(window.windowTitle(), QString("Tunewright"));
    for (const char *name : {"centralWidget", "frame", "wizardPage", "menuBar", "mainToolBar", "statusBar"})
        QVERIFY2(window.findChild<QWidget *>(name), name);
    QVERIFY(window.findChild<QToolBar *>("mainToolBar")->isHidden());
    QVERIFY(window.findChild<QStatusBar *>("statusBar")->isHidden());
    QVERIFY(window.LogDock()->isHidden());
    // The usual title bar: nothing customised away, so minimise and maximise are there.
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(!(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowMinMaxButtonsHint) == Qt::WindowMinMaxButtonsHint);
    QVERIFY(!window.windowIcon().pixmap(64, 64).isNull());

    QCOMPARE(Name(window), QString("SplashPage"));
    // The left button is hidden, so its text does not matter: the expected value takes it from the
    // window itself and only the other five properties are really compared.
    QCOMPARE(Read(window.Wizard()), (Buttons{false, false, window.Wizard()->LeftText(), true, true, "Continue"}));
    QVERIFY(WizardPageFactory::Instance()->Manager());
}

void MainWindowTest::continueLeadsToMainMenuAndHomeComesBack()
{
    MainWindow &window = *m_window;
    BaseWizardPage *wizard = window.Wizard();
    // invokeMethod() finds the slot by name, whatever its access. Sender and window live in the
    // same thread, so the call is direct and the new page is in place when it returns.
    QMetaObject::invokeMethod(&window, "NavigateForward");
    QCOMPARE(Name(window), QString("ControlPage"));
    // The right button stays disabled and asks for a choice until one of the menu's buttons is
    // activated.
    QCOMPARE(Read(wizard), (Buttons{true, true, "Back", true, false, "Please Select An Option"}));
    QVERIFY(!wizard->HomeEnabled());

    auto *setup = wizard->findChild<HtmlActionButton *>("firstTimer");
    QVERIFY(setup);
    setup->Activate();
    QCOMPARE(wizard->RightText(), QString("Continue To Setup"));
    QVERIFY(wizard->IsRightEnabled());
    QMetaObject::invokeMethod(&window, "NavigateForward");
    QCOMPARE(Name(window), QString("OneRadioWarningPage"));
    QCOMPARE(wizard->Navigator().workflow, 1);
    QVERIFY(wizard->HomeEnabled());

    // Radios found and recorded during the workflow are forgotten by Home.
    DevicesFound *found = WizardPageFactory::Instance()->Found();
    found->Add(SerialSettings("ttyTest0"), MakeRadio("ttyTest0", "6620TQ0200R0101", 0x01), true);
    found->AddSource(found->FoundDevice("ttyTest0"));
    found->Add(SerialSettings("ttyTest1"), MakeRadio("ttyTest1", "6620TQ0200R0101", 0x02), false);
    // One recorded source and one found radio are present together, so the checks after Home show
    // that both lists are emptied.
    QCOMPARE(found->Sources().size(), 1);
    QCOMPARE(found->Count(), 1);

    QMetaObject::invokeMethod(&window, "OnHomeActivated");
    QCOMPARE(Name(window), QString("ControlPage"));
    QCOMPARE(Read(wizard), (Buttons{true, true, "Back", true, false, "Please Select An Option"}));
    QVERIFY(!wizard->HomeEnabled());
    QCOMPARE(found->Count(), 0);
    QVERIFY(found->Sources().isEmpty());
    // Home ends the workflow as well as changing the page: 1 after the setup was chosen, 0 again
    // now.
    QCOMPARE(wizard->Navigator().workflow, 0);
}

// A page may refuse to be left. The test plants a workflow position, tries to go forward from a
// scan page with no radio selected, and expects that nothing at all has moved.
void MainWindowTest::canExitFalseLeavesEverythingUntouched()
{
    MainWindow &window = *m_window;
    BaseWizardPage *wizard = window.Wizard();
    TransitionEvent arrive(TransitionEvent::Forward, 0);
    // Jumps straight to the scan page instead of walking there, with the states of the left and
    // right buttons given in that order.
    QVERIFY(window.SwitchTo("FindSourcesDevices", arrive, {true, true, "Back"}, {false, true, "Continue"}));
    // A first-time scan needs exactly one selected radio to go on.
    WizardPageFactory::Instance()->Found()->CheckFlags(32);
    wizard->Navigator().workflow = 1;
    // Position 3 is planted so that a step counted before the refusal would show as a different
    // number.
    wizard->Navigator().workflowPos = 3;

    // Pointers are kept, not names: a page, header or content that was built again would look the
    // same but fail the comparison.
    WizardPage *page = window.CurrentPage();
    QWidget *header = wizard->Header();
    QWidget *content = wizard->Content();
    const Buttons buttons = Read(wizard);
    QMetaObject::invokeMethod(&window, "NavigateForward");
    QCOMPARE(window.CurrentPage(), page);
    QCOMPARE(wizard->Header(), header);
    QCOMPARE(wizard->Content(), content);
    QCOMPARE(Read(wizard), buttons);
    QCOMPARE(wizard->Navigator().workflow, 1);
    QCOMPARE(wizard->Navigator().workflowPos, 3);

    // Going back is always allowed.
    QMetaObject::invokeMethod(&window, "NavigateBackward");
    QCOMPARE(Name(window), QString("OneRadioWarningPage"));
}

void MainWindowTest::mainMenu_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("condition");
    // Three buttons in both modes make six rows. "manual" follows on its own, because it is
    // offered only with the advanced features, which gives seven in all.
    for (bool advanced : {false, true}) {
        const char *suffix = advanced ? " (advanced)" : "";
        QTest::addRow("firstTimer%s", suffix) << "firstTimer" << advanced << "Continue To Setup" << 0;
        QTest::addRow("clone%s", suffix) << "clone" << advanced << "Continue To Clone" << 1;
        QTest::addRow("testing%s", suffix) << "testing" << advanced << "Continue To Testing" << 2;
    }
    QTest::addRow("manual (advanced)") << "manual" << true << "Continue To Manual" << 3;
}

void MainWindowTest::mainMenu()
{
    QFETCH(QString, button);
    QFETCH(bool, advanced);
    QFETCH(QString, label);
    QFETCH(int, condition);
    // Set before the menu is constructed, which is when the "manual" button is hidden or left in
    // place.
    Preferences::Instance().AdvancedFeatures(advanced);
    NavigationContainer container;
    ControlContent menu(container);
    QCOMPARE(menu.findChild<HtmlActionButton *>("manual")->isHidden(), !advanced);
    for (const char *name : {"firstTimer", "clone", "testing"})
        QVERIFY(!menu.findChild<HtmlActionButton *>(name)->isHidden());

    // Nothing chosen: the condition stays as it is.
    TransitionEvent untouched(TransitionEvent::Forward, 9);
    menu.SetCondition(untouched);
    QCOMPARE(untouched.condition, 9);

    menu.findChild<HtmlActionButton *>(button)->Activate();
    QCOMPARE(container.RightText(), label);
    QVERIFY(container.IsRightEnabled());
    TransitionEvent forward(TransitionEvent::Forward, 9);
    menu.SetCondition(forward);
    QCOMPARE(forward.condition, condition);
    // The choice counts on the way forward only; going back keeps the event's own condition even
    // with a button activated.
    TransitionEvent backward(TransitionEvent::Backward, 9);
    menu.SetCondition(backward);
    QCOMPARE(backward.condition, 9);
}

// Activating a second button releases the first. The condition is then 2 for testing, not the 1
// that clone would give, and the label follows.
void MainWindowTest::mainMenuKeepsOneChoice()
{
    NavigationContainer container;
    ControlContent menu(container);
    auto *clone = menu.findChild<HtmlActionButton *>("clone");
    auto *testing = menu.findChild<HtmlActionButton *>("testing");
    clone->Activate();
    testing->Activate();
    QVERIFY(!clone->IsActivated());
    TransitionEvent forward(TransitionEvent::Forward, 0);
    menu.SetCondition(forward);
    QCOMPARE(forward.condition, 2);
    QCOMPARE(container.RightText(), QString("Continue To Testing"));
}

void MainWindowTest::traceSetUp_data()
{
    QTest::addColumn<bool>("trace");
    QTest::newRow("trace on") << true;
    QTest::newRow("trace off") << false;
}

void MainWindowTest::traceSetUp()
{
    QFETCH(bool, trace);
    Preferences::Instance().Trace(trace);
    // The rules start out opposite to the wanted result, so a window that did not apply the
    // preference would fail in both rows.
    LogRoute::Trace(!trace);
    // The old window is destroyed before the new one is made, so that two of them never exist side
    // by side.
    m_window.reset();
    m_window = std::make_unique<MainWindow>();
    Preferences::Instance().Trace(false);
    // The results are copied first and compared last. A failed QCOMPARE leaves the function at
    // once, and tracing would then stay switched on for the tests that follow.
    const bool port = lcPort().isDebugEnabled();
    const bool query = lcQuery().isDebugEnabled();
    const bool search = lcSearch().isDebugEnabled();
    const bool gui = lcGui().isDebugEnabled();
    const bool events = lcQuery().isInfoEnabled();
    LogRoute::Trace(false);
    QCOMPARE(port, trace);
    QCOMPARE(query, trace);
    QCOMPARE(search, trace);
    QCOMPARE(gui, trace);
    // Info messages pass in both rows: the trace preference governs the debug level alone.
    QVERIFY(events);
}

void MainWindowTest::logControlsReachTheLoggers()
{
    LogControlsFrame *controls = m_window->Wizard()->LogControls();
    QVERIFY(controls);
    QTemporaryDir folder;

    // The signals are emitted straight from the controls, so the test covers the connections the
    // window makes and not the widgets behind them.
    emit controls->LogLocationChanged((folder.path() + "/app/Main.log").toStdString());
    QCOMPARE(QString::fromStdString(LoggerTS::Instance().LogLocation()), folder.path() + "/app/Main.log");
    // Both loggers serve the whole process, and the temporary folder goes away with this test, so
    // each is sent back to its usual place right after its check.
    LoggerTS::Instance().LogPath(Utilities::FindWritable("Logs").toStdString());
    LoggerTS::Instance().LogName("Tunewright.log");

    const std::string traffic = EventLogger::Instance().Location();
    emit controls->EventLogLocationChanged((folder.path() + "/ports/Port1.log").toStdString());
    QCOMPARE(QString::fromStdString(EventLogger::Instance().Location()), folder.path() + "/ports/Port1.log");
    // Location() returns one full path but is set from a name and a folder, so the saved path is
    // taken apart again here.
    const QFileInfo previous(QString::fromStdString(traffic));
    EventLogger::Instance().Location(previous.baseName().toStdString(), previous.absolutePath().toStdString());

    // The Trace switch is a rule of every category, port thread's and wizard's alike.
    emit controls->TraceChanged(true);
    QVERIFY(lcPort().isDebugEnabled() && lcQuery().isDebugEnabled() && lcSearch().isDebugEnabled());
    QVERIFY(lcGui().isDebugEnabled());
    emit controls->TraceChanged(false);
    QVERIFY(!lcPort().isDebugEnabled() && !lcQuery().isDebugEnabled() && !lcSearch().isDebugEnabled());
    QVERIFY(!lcGui().isDebugEnabled());
    QVERIFY(lcPort().isInfoEnabled());

    emit controls->LogWindowToggled(true);
    QVERIFY(!m_window->LogDock()->isHidden());
    // The open window shows lines as they are logged.
    TW_LOG_TEXT(lcGui, logDevice, "MainWindowTest: a line for the log window");
    // Repeated until the line turns up, because it may reach the window only through the event
    // loop. The text shows the form of a line: category, device in brackets, message.
    QTRY_VERIFY(
        m_window->LogDock()->Text().contains("tunewright.gui [General] MainWindowTest: a line for the log window"));
    emit controls->LogWindowToggled(false);
    QVERIFY(m_window->LogDock()->isHidden());
}

// Qt can pass a signal's arguments through a queued connection only if their types are registered,
// and otherwise drops the call with a warning. The names have to match the spelling exactly,
// including the template's brackets.
void MainWindowTest::queuedTypesAreRegistered()
{
    QVERIFY(QMetaType::type("MirelEvent") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("std::queue<std::queue<CommandSet>>") != QMetaType::UnknownType);
}

void MainWindowTest::logLevel_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("trace");
    QTest::addColumn<bool>("events");
    QTest::newRow("category 0") << QString::fromStdString(GetStringLogCategory(0)) << false << false;
    QTest::newRow("category 2") << QString::fromStdString(GetStringLogCategory(2)) << false << false;
    QTest::newRow("category 4") << QString::fromStdString(GetStringLogCategory(4)) << false << false;
    // Of the four categories tried, 8 is the only one that lets info messages through; none of
    // them allows debug output.
    QTest::newRow("category 8") << QString::fromStdString(GetStringLogCategory(8)) << false << true;
    // A name that is not known changes nothing, so both flags stay as the test set them
    // beforehand.
    QTest::newRow("unknown name") << "No Such Level" << true << true;
}

void MainWindowTest::logLevel()
{
    QFETCH(QString, level);
    QFETCH(bool, trace);
    QFETCH(bool, events);
    // Both rules start switched on: what is off afterwards was switched off by the level, and what
    // is on was left alone.
    LogRoute::Trace(true);
    LogRoute::Events(true);
    m_window->OnLogLevelControlCurrentIndexChanged(level);
    const bool traced = lcQuery().isDebugEnabled();
    const bool told = lcQuery().isInfoEnabled();
    // Put back before the comparisons, so that a failed row does not hand its level to the next
    // one.
    LogRoute::Trace(false);
    LogRoute::Events(true);
    QCOMPARE(traced, trace);
    QCOMPARE(told, events);
    // Errors pass at every level.
    QVERIFY(LogRoute::Enabled(lcQuery(), logError));
}

void MainWindowTest::styleSheetFromFiles_data()
{
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("actions");
    QTest::newRow("neither") << QString() << QString();
    QTest::newRow("only the second") << QString() << "HtmlActionButton { color: red; }";
    QTest::newRow("both, in order") << "QPushButton { color: blue; }"
                                    << "HtmlActionButton { color: red; }";
}

void MainWindowTest::styleSheetFromFiles()
{
    QFETCH(QString, buttons);
    QFETCH(QString, actions);
    QTemporaryDir folder;
    // The window looks for its style files in "html" below the current directory, so the test
    // builds that folder and moves there before making a window.
    QVERIFY(QDir(folder.path()).mkdir("html"));
    auto write = [&](const char *name, const QString &text) {
        // An empty text stands for a file that does not exist, so nothing is written for it.
        if (text.isEmpty())
            return;
        QFile file(folder.path() + "/html/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write(text.toUtf8());
    };
    write("QPushButton.txt", buttons);
    write("HtmlActionButtonNormal.txt", actions);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    m_window.reset();
    m_window = std::make_unique<MainWindow>();
    // The current directory belongs to the whole process, so it is put back before the check that
    // could end the test.
    QDir::setCurrent(previous);
    // The two texts are joined in this order with nothing in between, and a missing file adds
    // nothing.
    QCOMPARE(m_window->styleSheet(), buttons + actions);
}

void MainWindowTest::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineOptions::Outcome>("outcome");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<bool>("showSettings");
    // Text that the error message must contain. It is empty in the rows that expect no error.
    QTest::addColumn<QString>("mentioned");
    using Outcome = CommandLineOptions::Outcome;
    const Outcome run = Outcome::Run, error = Outcome::Error;
    QTest::newRow("none") << QStringList() << run << false << false << "";
    QTest::newRow("advanced, old single dash") << QStringList{"-advanced"} << run << true << false << "";
    QTest::newRow("advanced, two dashes") << QStringList{"--advanced"} << run << true << false << "";
    QTest::newRow("showsettings, old single dash") << QStringList{"-showsettings"} << run << false << true << "";
    QTest::newRow("both") << QStringList{"-showsettings", "--advanced"} << run << true << true << "";
    // "-platform" takes a value, so "offscreen" has to be passed over together with it, while
    // "-advanced" behind them still counts.
    QTest::newRow("Qt's own options pass")
        << QStringList{"-platform", "offscreen", "-reverse", "-advanced"} << run << true << false << "";
    QTest::newRow("no match by prefix") << QStringList{"-advancedmode"} << error << false << false << "'-advancedmode'";
    QTest::newRow("shorter than the name") << QStringList{"--adv"} << error << false << false << "'--adv'";
    QTest::newRow("other case") << QStringList{"-Advanced"} << error << false << false << "'-Advanced'";
    QTest::newRow("without the dash") << QStringList{"advanced"} << error << false << false << "'advanced'";
    // Help is answered in place of a normal start, so "-advanced" beside it has no effect and the
    // row expects false.
    QTest::newRow("help") << QStringList{"-advanced", "--help"} << Outcome::Help << false << false << "";
    QTest::newRow("h") << QStringList{"-h"} << Outcome::Help << false << false << "";
    QTest::newRow("version") << QStringList{"--version"} << Outcome::Version << false << false << "";
    QTest::newRow("v") << QStringList{"-v"} << Outcome::Version << false << false << "";
    const Outcome showCrash = Outcome::ShowCrash;
    QTest::newRow("show crash") << QStringList{"--show-crash"} << showCrash << false << false << "";
    QTest::newRow("show crash, one dash")
        << QStringList{"-show-crash", "-advanced"} << showCrash << false << false << "";
    // Help wins although it comes second on the command line, so the order of the arguments does
    // not decide.
    QTest::newRow("help before show crash")
        << QStringList{"--show-crash", "-h"} << Outcome::Help << false << false << "";
    // One unknown argument makes the whole command line an error, even next to an option that is
    // valid.
    QTest::newRow("show crash with an unknown option")
        << QStringList{"--show-crash", "--crash"} << error << false << false << "'--crash'";
}

void MainWindowTest::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineOptions::Outcome, outcome);
    QFETCH(bool, advanced);
    QFETCH(bool, showSettings);
    QFETCH(QString, mentioned);
    // argv below only points into these byte arrays, so they have to outlive the parsing. The
    // first element takes the place of the program's name.
    std::vector<QByteArray> storage{"Tunewright"};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<const char *> argv;
    for (const QByteArray &argument : storage)
        argv.push_back(argument.constData());
    const CommandLineOptions options(int(argv.size()), argv.data());
    QCOMPARE(options.Result(), outcome);
    if (outcome == CommandLineOptions::Outcome::Error) {
        QVERIFY2(options.ErrorText().contains(mentioned), qPrintable(options.ErrorText()));
        QVERIFY2(options.ErrorText().contains("--help"), qPrintable(options.ErrorText()));
        return;
    }
    if (outcome == CommandLineOptions::Outcome::Help) {
        // Every option the program takes is in its help.
        for (const char *option : {"--advanced", "--showsettings", "--check-start", "--show-crash"})
            QVERIFY2(CommandLineOptions::HelpText().contains(option), option);
    }
    // The two flags are meaningful for a normal run only; for the other outcomes the columns just
    // hold false.
    if (outcome != CommandLineOptions::Outcome::Run)
        return;
    QCOMPARE(options.Advanced(), advanced);
    QCOMPARE(options.ShowSettings(), showSettings);

    // Both preferences are set beforehand to values that Apply() has to change: advanced becomes
    // what the arguments say, and HideSettings is cleared in every Run row, with or without
    // "-showsettings".
    Preferences::Instance().AdvancedFeatures(false);
    Preferences::Instance().HideSettings(true);
    options.Apply();
    QCOMPARE(Preferences::Instance().AdvancedFeatures(), advanced);
    QVERIFY(!Preferences::Instance().HideSettings());
}

void MainWindowTest::exceptionFromSlotWritesDumpAndEndsWithMinusOne()
{
    const ChildRun run = RunChild(throwChild);
    // The exception is caught and the process leaves in the normal way, unlike a processor fault,
    // which ends it by a signal.
    QCOMPARE(run.status, QProcess::NormalExit);
    // The run ends with -1, of which the system keeps the low eight bits: 255.
    QCOMPARE(run.exitCode, 255);
    QVERIFY(!run.dump.isEmpty());
    QVERIFY2(run.dump.contains("MyApplication::notify"), qPrintable(run.dump));
}

void MainWindowTest::processorFaultWritesDumpAndEndsBySignal()
{
    const ChildRun run = RunChild(faultChild);
    // The signal is raised again with its default action: the process ends by it, so the
    // system's core-dump collector sees the crash.
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(run.dumps.size(), 1);
    QVERIFY2(
        QFileInfo(run.dumps.first()).fileName().contains(QRegularExpression("^DumpCallStack-\\d{8}-\\d{6}\\.txt$")),
        qPrintable(run.dumps.first()));
    QVERIFY2(run.dump.contains("signal 11 (SIGSEGV)"), qPrintable(run.dump));
    // The function's name and the source file below can be found because RunChild() has put names
    // to the raw addresses.
    QVERIFY2(run.dump.contains("WriteThroughNullPointer"), qPrintable(run.dump));
    QVERIFY2(run.dump.contains("MainWindowTest.cpp:"), qPrintable(run.dump));
    // The dump holds a radio-free call stack, still this user's alone.
    QCOMPARE(QFileInfo(run.dumps.first()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void MainWindowTest::faultHoldingTheAllocatorLockEndsAndLeavesDump()
{
    const ChildRun run = RunChild(allocatorFaultChild);
    // Checked first so that a child that had to be killed is reported as a hang; a killed process
    // would otherwise count as a crash as well.
    QVERIFY2(run.exitCode != -1000, "the fault handler hung");
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(run.dumps.size(), 1);
    // Which frame is seen depends on the allocator: with malloc_stats() the fault lies in
    // FaultingWrite(), without it in a function called straight from
    // FaultHoldingTheAllocatorLock(). Either one proves that the stack was recorded.
    QVERIFY2(run.dump.contains("FaultHoldingTheAllocatorLock") || run.dump.contains("FaultingWrite"),
             qPrintable(run.dump));
}

// Both children share one data folder, so the second start finds the first one's dump there and
// must neither overwrite nor remove it.
void MainWindowTest::twoCrashesKeepTwoDumps()
{
    QTemporaryDir data;
    const ChildRun first = RunChild(faultChild, data.path());
    QCOMPARE(first.dumps.size(), 1);
    const QString firstDump = first.dumps.first();
    const ChildRun second = RunChild(faultChild, data.path());
    QCOMPARE(second.status, QProcess::CrashExit);
    QCOMPARE(second.dumps.size(), 2);
    QVERIFY(second.dumps.contains(firstDump));
    // The newest dump comes first, so the first place now belongs to the second crash.
    QVERIFY(second.dumps.first() != firstDump);
    // The second start gave the first dump its names; nothing was emptied.
    const QString earlier = ReadFile(firstDump);
    QVERIFY2(!CrashDump::IsRaw(earlier), qPrintable(earlier));
    QVERIFY2(earlier.contains("WriteThroughNullPointer"), qPrintable(earlier));
    QVERIFY2(second.dump.contains("WriteThroughNullPointer"), qPrintable(second.dump));
}

void MainWindowTest::dumpsBeyondTenAreRemovedOldestFirst()
{
    QTemporaryDir data;
    // Unlike the child runs, this test calls CrashDump in its own process, so the variable is
    // changed here and put back before the comparisons.
    const QByteArray before = qgetenv("TUNEWRIGHT_DATA_DIR");
    qputenv("TUNEWRIGHT_DATA_DIR", data.path().toUtf8());
    const QString logs = CrashDump::Folder();
    QStringList planted;
    for (int day = 1; day <= 12; ++day) {
        // The day is padded to two digits, giving 20260101 to 20260112. All the files are written
        // at about the same moment, so the age of a dump has to come from its name.
        const QString path = logs + QString("/DumpCallStack-202601%1-120000.txt").arg(day, 2, 10, QChar('0'));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old crash\n");
        planted << path;
    }
    // A second crash within the same second counts after the first.
    QFile again(logs + "/DumpCallStack-20260112-120000-2.txt");
    QVERIFY(again.open(QIODevice::WriteOnly));
    again.close();
    CrashDump::Prepare();
    const QStringList kept = CrashDump::Dumps(logs);
    qputenv("TUNEWRIGHT_DATA_DIR", before);
    // Twelve planted files and the extra one make 13. Ten stay, so the three oldest go: the extra
    // one is first in the list and planted[3], the fourth day, is last.
    QCOMPARE(kept.size(), CrashDump::kept);
    QCOMPARE(kept.first(), again.fileName());
    QCOMPARE(kept.last(), planted[3]);
    QVERIFY(!QFileInfo::exists(planted[0]) && !QFileInfo::exists(planted[1]) && !QFileInfo::exists(planted[2]));
    // Prepare() leaves the text of a dump that it keeps as it was, here one that holds no raw
    // stack.
    QCOMPARE(ReadFile(planted[11]), QString("old crash\n"));
}

// A page change without a matching row is an error in the program, so it takes the same way out as
// the exception from a slot: caught in notify(), written to a dump, exit status 255.
void MainWindowTest::switchWithoutRowEndsTheRun()
{
    const ChildRun run = RunChild(switchChild);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 255);
    QVERIFY2(run.dump.contains("MyApplication::notify"), qPrintable(run.dump));
}

int main(int argc, char *argv[])
{
    // Decided before anything else, because a process can have only one application object and
    // ChildMain() makes its own. Exactly one argument is required, so the usual QtTest options
    // still reach the tests.
    if (argc == 2 && (QString(argv[1]) == throwChild || QString(argv[1]) == faultChild ||
                      QString(argv[1]) == switchChild || QString(argv[1]) == allocatorFaultChild))
        return ChildMain(argc, argv, argv[1]);
    // Scan pages start real searches: keep them off this machine's serial ports (a stand-in
    // path is the one port, and every port is ignored, so a search ends at once).
    WizardDriver::PrepareProcess(WizardDriver::ExtraPorts::standIn);
    QApplication app(argc, argv);
    Preferences::Instance().IgnoredPorts(QStringList(SerialSettings::AvailableSerialPorts()));
    MainWindowTest test;
    return WizardDriver::RunTests(test, argc, argv);
}

#include "MainWindowTest.moc"
