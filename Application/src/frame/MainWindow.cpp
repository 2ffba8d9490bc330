// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/MainWindow.h"

#include "config/BaseConfigContent.h"
#include "BaseWizardPage.h"
#include "CommandSet.h"
#include "EventLogger.h"
#include "frame/HtmlFile.h"
#include "LogControlsFrame.h"
#include "LogDockWidget.h"
#include "LoggerTS.h"
#include "PanekitLog.h"
#include "frame/MainWindowForm.h"
#include "MirelEvent.h"
#include "Preferences.h"
#include <tunewright/engine/SearchManager.h>
#include "menu/SplashPage.h"
#include "frame/WizardPage.h"
#include "frame/WizardPageFactory.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QStatusBar>
#include <QToolBar>

#include <queue>

namespace {

// Drives the wizard: a button press becomes a TransitionEvent, the current page's table row names
// the next page, and that page's widgets, button states and Home connection replace the old ones.
// Navigate asks the current page and finds the row, SwitchTo creates the page, and Enter makes the
// exchange in a fixed order; Home joins at SwitchTo. Other slots pass log control changes to the
// loggers, and closing is held back while a radio is written. The page factory is shared state
// that the pages rely on, so the destructor removes page, widgets and factory in that order.
const char *const homeSlot = "HomeEnableChanged(bool)";

// The installed theme's icon where there is one, else the one built into the program.
QIcon ProgramIcon()
{
    QIcon builtIn;
    // Each pass adds one size: 48 gives ":/icons/tunewright-48.png".
    for (int size : {48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/icons/tunewright-%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme("tunewright", builtIn);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_form(std::make_unique<MainWindowForm>())
{
    m_form->SetupUi(this);
    m_form->mainToolBar->hide();
    m_form->statusBar->hide();

    // The usual title bar (minimise, maximise, close) and the program's icon.
    Q_INIT_RESOURCE(TunewrightIcons);
    setWindowIcon(ProgramIcon());

    // Queued signals copy their arguments through Qt's type registry, so these types must be
    // registered before such a signal carries them.
    qRegisterMetaType<MirelEvent>("MirelEvent");
    qRegisterMetaType<std::queue<std::queue<CommandSet>>>("std::queue<std::queue<CommandSet>>");

    BaseWizardPage *wizard = Wizard();
    // There is no page to leave yet, so the first one is installed directly and not through Enter;
    // its CanEnter and OnEnter are not called here.
    m_currentPage = std::make_unique<SplashPage>(wizard->Navigator());
    m_currentPage->ConnectHomeEnabled(this, homeSlot);
    Install(m_currentPage.get());
    wizard->ShowRight(true);
    wizard->LeftEnabled(false);
    wizard->ShowLeft(false);
    wizard->RightEnabled(true);
    wizard->RightLabel("Continue");
    setWindowTitle("Tunewright");

    // The slots are named as text, which the compiler does not check: renaming one means changing
    // it here too.
    wizard->RegisterRightActivate(this, "NavigateForward()");
    wizard->RegisterLeftActivate(this, "NavigateBackward()");
    wizard->RegisterHomeActivate(this, "OnHomeActivated()");

    QString style;
    // A file that cannot be read adds an empty string, so the other one still takes effect.
    for (const QString &file : {HtmlFile::Path("QPushButton.txt"), HtmlFile::Path("HtmlActionButtonNormal.txt")})
        style += HtmlFile::Read(file);
    setStyleSheet(style);

    SetupLogDock();

    const bool trace = Preferences::Instance().Trace();
    LogRoute::Trace(trace);
    if (LogControlsFrame *controls = wizard->LogControls())
        controls->Trace(trace);
    // The factory, with its found-devices set and search manager, lives from here on.
    WizardPageFactory::Instance();
}

MainWindow::~MainWindow()
{
    TW_LOG_TEXT(lcGui, logDevice, "Deleting MainWindow: Cleaning up WizardPageFactory");
    // The page and its widgets use the found-devices set and the search manager: they go first.
    m_currentPage.reset();
    // The wizard page is a child of the frame and goes with it, hence both pointers are cleared. A
    // deleted child also leaves its parent's list, so the window does not delete it again.
    delete m_form->frame;
    m_form->frame = nullptr;
    m_form->wizardPage = nullptr;
    WizardPageFactory::DestroyInstance();
    m_form.reset();
}

BaseWizardPage *MainWindow::Wizard() const
{
    return m_form->wizardPage;
}

// Creates the dock, owned by the window, and joins the log controls to the slots below. The dock
// stays hidden until OnLogToggled shows it, but takes lines from the start.
void MainWindow::SetupLogDock()
{
    m_logDock = new LogDockWidget(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_logDock);
    // Lines logged from now on reach the dock as they are written, from whatever thread.
    LogRoute::WindowSink(m_logDock, "Append");
    LogControlsFrame *controls = Wizard()->LogControls();
    if (controls) {
        connect(controls, &LogControlsFrame::EventLogLocationChanged, this, &MainWindow::EventLoggerLocationChanged);
        connect(controls, &LogControlsFrame::LogLocationChanged, this, &MainWindow::LoggerLocationChanged);
        connect(controls, &LogControlsFrame::TraceChanged, this, &MainWindow::OnTraceToggled);
        connect(controls, &LogControlsFrame::LogWindowToggled, this, &MainWindow::OnLogToggled);
        connect(controls, &LogControlsFrame::ReceiveLogFormatToggled, this, &MainWindow::OnLogReceiveHexToggled);
        connect(controls, &LogControlsFrame::SentLogFormatToggled, this, &MainWindow::OnLogSentHexToggled);
        controls->LogFullPath(LoggerTS::Instance().LogLocation());
        controls->EventLogFullPath(EventLogger::Instance().Location());
    }
    m_logDock->hide();
}

// Header() and Content() build new widgets, so call this once per switch. The replaced widgets go
// through deleteLater, which keeps them alive until the event loop runs again, in case one of
// their own signals started the switch.
void MainWindow::Install(WizardPage *page)
{
    BaseWizardPage *wizard = Wizard();
    if (QWidget *old = wizard->AddHeader(page->Header()))
        old->deleteLater();
    if (QWidget *old = wizard->AddContent(page->Content()))
        old->deleteLater();
}

void MainWindow::ApplyButtons(const ButtonState &left, const ButtonState &right)
{
    BaseWizardPage *wizard = Wizard();
    wizard->ShowLeft(left.shown);
    wizard->ShowRight(right.shown);
    wizard->LeftEnabled(left.enabled);
    wizard->LeftLabel(left.label);
    wizard->RightEnabled(right.enabled);
    wizard->RightLabel(right.label);
}

bool MainWindow::Enter(WizardPage *next, TransitionEvent &event, const ButtonState &left, const ButtonState &right)
{
    // Takes ownership first, so a page that refuses entry is deleted on return while the current
    // page stays untouched.
    std::unique_ptr<WizardPage> page(next);
    if (!page->CanEnter(event))
        return false;
    m_currentPage->OnExit(event);
    // The old page must be disconnected while it still exists; the move on the next line destroys
    // it.
    m_currentPage->DisconnectHomeEnabled(this, homeSlot);
    m_currentPage = std::move(page);
    m_currentPage->ConnectHomeEnabled(this, homeSlot);
    Install(m_currentPage.get());
    // Set before OnEnter, so that whatever the new page does to the buttons there has the last
    // word.
    ApplyButtons(left, right);
    m_currentPage->OnEnter(event);
    return true;
}

bool MainWindow::SwitchTo(const std::string &pageName, TransitionEvent &event, const ButtonState &left,
                          const ButtonState &right)
{
    WizardPage *next = WizardPageFactory::Instance()->CreatePage(pageName, Wizard()->Navigator());
    if (!next) {
        TW_LOG(lcGui, logError,
               "MainWindow: no page named \"" << pageName << "\"; staying on " << m_currentPage->Name());
        return false;
    }
    return Enter(next, event, left, right);
}

bool MainWindow::Navigate(TransitionEvent &event)
{
    if (!m_currentPage->CanExit(event))
        return false;
    // The row is used without a null test: FindTransition has to return a real row or throw.
    const PageTransitionElement *row = m_currentPage->FindTransition(event);
    return SwitchTo(row->pageName, event, row->left, row->right);
}

void MainWindow::NavigateForward()
{
    TransitionEvent event(TransitionEvent::Forward);
    Navigate(event);
}

void MainWindow::NavigateBackward()
{
    TransitionEvent event(TransitionEvent::Backward);
    Navigate(event);
}

void MainWindow::EventLoggerLocationChanged(std::string change)
{
    // baseName stops at the first dot: "/tmp/run.a.txt" gives the name "run" and the folder
    // "/tmp". LoggerLocationChanged uses fileName instead and keeps "run.a.txt".
    const QFileInfo info(QString::fromStdString(change));
    EventLogger::Instance().Location(info.baseName().toStdString(), info.absolutePath().toStdString());
}

void MainWindow::LoggerLocationChanged(std::string change)
{
    const QFileInfo info(QString::fromStdString(change));
    LoggerTS::Instance().LogPath(info.absolutePath().toStdString());
    LoggerTS::Instance().LogName(info.fileName().toStdString());
}

void MainWindow::OnTraceToggled(bool checked)
{
    LogRoute::Trace(checked);
}

void MainWindow::OnLogToggled(bool checked)
{
    if (checked) {
        m_logDock->Load();
        m_logDock->show();
    } else {
        m_logDock->hide();
    }
}

void MainWindow::OnLogReceiveHexToggled(bool) {}

void MainWindow::OnLogSentHexToggled(bool) {}

// Looks for the category whose name equals the chosen text. A match turns tracing off and device
// events on only for logDevice; a text that matches none changes nothing.
void MainWindow::OnLogLevelControlCurrentIndexChanged(QString arg1)
{
    const std::string level = arg1.toStdString();
    // Errors are written at every level; device events only from "General" on.
    const int categories[] = {0, 2, 4, 8};
    for (int category : categories) {
        if (level == GetStringLogCategory(category)) {
            LogRoute::Trace(false);
            LogRoute::Events(category == logDevice);
            return;
        }
    }
}

BaseConfigContent *MainWindow::WritingContent() const
{
    // The content on show; a page's Content() would build a new one.
    auto *content = Wizard() ? qobject_cast<BaseConfigContent *>(Wizard()->Content()) : nullptr;
    // The cast gives null for content that is not a BaseConfigContent, so such pages never hold up
    // closing or Home.
    return content && content->Writing() ? content : nullptr;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (BaseConfigContent *content = WritingContent()) {
        event->ignore();
        // Connected before HoldClose, so a signal sent from inside that call is not missed.
        // Repeated close attempts add no second connection, and the later close() comes back
        // through this method and checks for a write again.
        connect(content, &BaseConfigContent::CloseAllowed, this, &QWidget::close, Qt::UniqueConnection);
        content->HoldClose();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Goes to "Control" without asking the current page's CanExit or its table, so the write check
// here stands in for them. The workflow is reset only after the switch succeeded; a refused switch
// keeps it as it was.
void MainWindow::OnHomeActivated()
{
    // Leaving the page would stop the write half way.
    if (WritingContent())
        return;
    TransitionEvent event(TransitionEvent::Forward);
    const ButtonState left{true, true, "Back"};
    const ButtonState right{false, true, "Please Select An Option"};
    if (!SwitchTo("Control", event, left, right))
        return;
    WizardPageFactory::ResetWorkflow(Wizard()->Navigator());
    Wizard()->EnableHome(false);
}

void MainWindow::HomeEnableChanged(bool state)
{
    Wizard()->EnableHome(state);
}
