// SPDX-License-Identifier: GPL-3.0-or-later
#include "WizardDriver.h"
#include "frame/HtmlFile.h"

#include "BaseWizardPage.h"
#include "finder/DeviceFinder.h"
#include "finder/DeviceFinderElement.h"
#include "HtmlActionButton.h"
#include "LogRoute.h"
#include "Preferences.h"
#include "SerialSettings.h"
#include "frame/WizardPage.h"
#include "frame/WizardPageFactory.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

// Drives the main window through the wizard against simulated radios, as a person with a mouse
// would. PrepareProcess sets the environment for the whole process, so it belongs before anything
// reads the settings; then StartRadios offers the simulated ports to searches and OpenWindow waits
// for the first page. The steps after that find widgets by object name, wait with the event loop
// running, click, and wait for the result. A step that goes wrong stores its reason through Fail
// and returns false, so a test can stop there and show it. Reaching a page may also take a
// screenshot.
std::unique_ptr<QTemporaryDir> &ProcessFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

bool Ok(const QString &reply)
{
    return reply.startsWith("ok");
}

} // namespace

SimHarness::Radio WizardDriver::Radio(const QString &name, const QString &model, int baud, const QStringList &extra,
                                      bool parity)
{
    SimHarness::Radio radio;
    radio.name = name;
    radio.model = model;
    radio.baud = baud;
    radio.parity = parity;
    radio.extra = extra;
    return radio;
}

// These three calls are what QTest::qExec does in one; they are split so that the log route is
// installed after the test set-up and removed before the clean-up. The result is that of qRun, the
// number of failed tests.
int WizardDriver::RunTests(QObject &test, int argc, char **argv)
{
    QTest::qInit(&test, argc, argv);
    LogRoute::Install();
    const int result = QTest::qRun();
    LogRoute::Uninstall();
    QTest::qCleanup();
    return result;
}

void WizardDriver::PrepareProcess(ExtraPorts ports)
{
    // Kept in a static, the folder lasts until the process ends. A second call replaces it and
    // deletes the earlier folder with its contents.
    ProcessFolder() = std::make_unique<QTemporaryDir>();
    const QString data = ProcessFolder()->path();
    qputenv("TUNEWRIGHT_DATA_DIR", data.toLocal8Bit());
    qputenv("TUNEWRIGHT_SETTINGS_FILE", (data + "/settings.ini").toLocal8Bit());
    qunsetenv("TUNEWRIGHT_EXTRA_PORTS");
    // The user's ledger may be a team's shared one.
    qunsetenv("TUNEWRIGHT_LEDGER");
    if (ports == ExtraPorts::standIn) {
        // An existing path counts as a port.
        QFile standIn(data + "/stand-in-port");
        // Opening for writing creates the empty file; it stays on disk when the QFile goes out of
        // scope.
        standIn.open(QIODevice::WriteOnly);
        qputenv("TUNEWRIGHT_EXTRA_PORTS", standIn.fileName().toLocal8Bit());
    }
    // The page texts live beside the program; from a bare test folder use the source tree's.
    if (!QFile::exists(HtmlFile::Path("DefaultPlaceHolder.html")))
        QDir::setCurrent(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../../..");
}

WizardDriver::WizardDriver() = default;

// The window goes before the simulator, so its ports don't vanish under a page still using them.
// Preferences is shared by the process, so the extra ports are cleared lest the next driver search
// ports that are gone.
WizardDriver::~WizardDriver()
{
    CloseWindow();
    m_sim.Stop();
    Preferences::Instance().ExtraPorts({});
}

// Returning false lets callers write `condition || Fail(...)`. Only the latest reason is kept;
// Press builds on it to wrap the one from WaitForPage.
bool WizardDriver::Fail(const QString &why)
{
    m_error = why;
    return false;
}

bool WizardDriver::StartRadios(const QList<SimHarness::Radio> &radios, const QStringList &simArgs)
{
    QString why;
    if (!m_sim.Start(radios, simArgs, &why))
        return Fail("mirelsim did not start: " + why);
    QStringList extra;
    // Port paths are asked for only after Start has succeeded.
    for (const SimHarness::Radio &radio : radios)
        extra << m_sim.PortPath(radio.name);
    // Searches reach only the simulated radios, never this machine's serial ports.
    QStringList real;
    // Both forms are listed, on Linux for example "ttyUSB0" and "/dev/ttyUSB0", so a port is
    // ignored under either.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        real << info.portName() << info.systemLocation();
    Preferences::Instance().IgnoredPorts(real);
    Preferences::Instance().ExtraPorts(extra);
    // A short reply timeout keeps a search over the baud list quick.
    Preferences::Instance().CommTimeout(200);
    return true;
}

bool WizardDriver::OpenWindow()
{
    // Drops a window left from an earlier call, so a test can reopen the program with the radios
    // still running.
    CloseWindow();
    m_window = std::make_unique<MainWindow>();
    // The offscreen platform warns about every shown window (fatal in the test runs); there
    // the window stays hidden, and "visible" below means visible once the window is shown.
    if (QGuiApplication::platformName() != "offscreen") {
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get(), 5000))
            return Fail("the main window was not shown");
    }
    return WaitForPage("SplashPage", 10000);
}

void WizardDriver::CloseWindow()
{
    if (!m_window)
        return;
    m_window.reset();
    // Objects handed to deleteLater() would otherwise wait for the next event loop; this deletes
    // them now, for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool WizardDriver::Plug(const QString &radio)
{
    const QString reply = m_sim.Control("plug " + radio);
    // Fail runs only when the reply is not ok, and the reply is quoted in the reason.
    return Ok(reply) || Fail("plug " + radio + ": " + reply);
}

bool WizardDriver::Unplug(const QString &radio)
{
    const QString reply = m_sim.Control("unplug " + radio);
    return Ok(reply) || Fail("unplug " + radio + ": " + reply);
}

bool WizardDriver::UnplugAfter(const QString &radio, int bytes)
{
    const QString command = QString("unplug-after %1 %2").arg(radio).arg(bytes);
    const QString reply = m_sim.Control(command);
    return Ok(reply) || Fail(command + ": " + reply);
}

bool WizardDriver::Set(const QString &radio, const QString &keys)
{
    const QString reply = m_sim.Control("set " + radio + " " + keys);
    return Ok(reply) || Fail("set " + radio + " " + keys + ": " + reply);
}

QByteArray WizardDriver::Image(const QString &radio)
{
    return m_sim.Image(radio);
}

QString WizardDriver::PortPath(const QString &radio) const
{
    return m_sim.PortPath(radio);
}

// Null without a window. Content and Finder pass that null on, so polling code can call them at
// any moment.
BaseWizardPage *WizardDriver::Wizard() const
{
    return m_window ? m_window->Wizard() : nullptr;
}

QWidget *WizardDriver::Content() const
{
    return Wizard() ? Wizard()->Content() : nullptr;
}

// Looked up afresh on each call under the current content, so no pointer is kept across a page
// change.
DeviceFinder *WizardDriver::Finder() const
{
    return Content() ? Content()->findChild<DeviceFinder *>() : nullptr;
}

// This and the manager come from the page factory, not from the window, so they don't depend on
// m_window.
DevicesFound *WizardDriver::Found() const
{
    return WizardPageFactory::Instance()->Found();
}

SearchManager *WizardDriver::Manager() const
{
    return WizardPageFactory::Instance()->Manager();
}

QString WizardDriver::PageName() const
{
    if (!m_window || !m_window->CurrentPage())
        return QString();
    return QString::fromStdString(m_window->CurrentPage()->Name());
}

bool WizardDriver::Shown(const QWidget *widget) const
{
    // A dialog is its own window: it counts when it was shown.
    for (const QWidget *w = widget; w && w != m_window.get(); w = w->parentWidget()) {
        // isHidden(), not isVisible(): under a main window that was never shown, isVisible() is
        // false for every child, while isHidden() tells only whether the widget itself is hidden.
        // The loop stops before the main window for the same reason.
        if (w->isHidden())
            return false;
        if (w->isWindow())
            return true;
    }
    return true;
}

// Accepts the short name: wanted "Splash" fits the page "SplashPage", but wanted "SplashPage" does
// not fit a page named "Splash".
bool WizardDriver::SamePage(const QString &current, const QString &wanted)
{
    return current == wanted || current == wanted + "Page";
}

bool WizardDriver::WaitForPage(const QString &page, int timeoutMs)
{
    if (!m_window)
        return Fail("no window");
    if (!QTest::qWaitFor([&] { return SamePage(PageName(), page); }, timeoutMs))
        return Fail(QString("expected page %1, still on %2").arg(page, PageName()));
    ShotOnArrival();
    return true;
}

bool WizardDriver::WaitForRightEnabled(bool enabled, int timeoutMs)
{
    if (!Wizard())
        return Fail("no window");
    if (!QTest::qWaitFor([&] { return Wizard()->IsRightEnabled() == enabled; }, timeoutMs))
        return Fail(QString("on %1 the right button \"%2\" stayed %3")
                        .arg(PageName(), Wizard()->RightText(), enabled ? "disabled" : "enabled"));
    return true;
}

bool WizardDriver::WaitForEnabled(const QString &objectName, bool enabled, int timeoutMs)
{
    if (!m_window)
        return Fail("no window");
    // The widget is searched for on each poll, as it may appear only later. A missing one counts
    // as not ready even when `enabled` is false, and the message then says so.
    auto ready = [&] {
        QWidget *widget = m_window->findChild<QWidget *>(objectName);
        if (!widget)
            return false;
        // This button type reports its state through its own Enabled(), which Click asks as well.
        if (auto *html = qobject_cast<HtmlActionButton *>(widget))
            return html->Enabled() == enabled;
        return widget->isEnabled() == enabled;
    };
    if (!QTest::qWaitFor(ready, timeoutMs))
        return Fail(QString("on %1 \"%2\" %3")
                        .arg(PageName(), objectName,
                             m_window->findChild<QWidget *>(objectName)
                                 ? (enabled ? "stayed disabled" : "stayed enabled")
                                 : "is missing"));
    return true;
}

// Waits for the button, clicks it and waits for `page`. Each wait has the full timeoutMs, so a
// call can take twice that. `page` should differ from the current page, or the second wait ends at
// once and proves nothing.
bool WizardDriver::Press(const char *buttonName, const QString &page, int timeoutMs)
{
    if (!m_window)
        return Fail("no window");
    auto *button = m_window->findChild<QAbstractButton *>(buttonName);
    if (!button)
        return Fail(QString("no button %1").arg(buttonName));
    if (!QTest::qWaitFor([&] { return button->isEnabled() && Shown(button); }, timeoutMs))
        return Fail(QString("on %1 the button %2 \"%3\" stayed disabled or hidden")
                        .arg(PageName(), buttonName, button->text()));
    // Remembered before the click, because afterwards PageName() may already be the new page.
    const QString before = PageName();
    QTest::mouseClick(button, Qt::LeftButton);
    if (!WaitForPage(page, timeoutMs))
        return Fail(QString("after %1 \"%2\" on %3: %4").arg(buttonName, button->text(), before, m_error));
    return true;
}

bool WizardDriver::Forward(const QString &page, int timeoutMs)
{
    return Press("rightBtn", page, timeoutMs);
}

bool WizardDriver::Backward(const QString &page, int timeoutMs)
{
    return Press("leftBtn", page, timeoutMs);
}

bool WizardDriver::Home(const QString &page)
{
    return Press("homeBtn", page, 10000);
}

bool WizardDriver::Click(const QString &objectName)
{
    if (!m_window)
        return Fail("no window");
    QWidget *widget = nullptr;
    // Several widgets may share an object name; the first one that counts as shown is taken.
    for (QWidget *candidate : m_window->findChildren<QWidget *>(objectName))
        if (Shown(candidate)) {
            widget = candidate;
            break;
        }
    if (!widget)
        return Fail(QString("on %1 no visible widget \"%2\"").arg(PageName(), objectName));
    // Unlike Press this doesn't wait: a disabled widget fails at once, so call WaitForEnabled
    // first where the state may lag.
    if (auto *html = qobject_cast<HtmlActionButton *>(widget)) {
        if (!html->Enabled())
            return Fail(QString("on %1 \"%2\" is disabled").arg(PageName(), objectName));
        // The click goes to the viewport, which receives the mouse events of a scroll area. An
        // entry already activated is not clicked again and counts as success.
        if (!html->IsActivated())
            QTest::mouseClick(html->viewport(), Qt::LeftButton);
        return html->IsActivated() || Fail(QString("on %1 \"%2\" did not activate").arg(PageName(), objectName));
    }
    if (!widget->isEnabled())
        return Fail(QString("on %1 \"%2\" is disabled").arg(PageName(), objectName));
    QTest::mouseClick(widget, Qt::LeftButton);
    return true;
}

// Gives the first entry whose text contains the port, or null without a finder or a match. The
// port is escaped because dots in a path would otherwise match any character.
HtmlActionButton *WizardDriver::EntryOf(const QString &port) const
{
    DeviceFinder *finder = Finder();
    if (!finder)
        return nullptr;
    // The whole port name: "/tmp/x/radio1" is not the entry of "/tmp/x/radio10".
    const QRegularExpression named(QRegularExpression::escape(port) + "(?![\\w.-])");
    for (const DeviceFinder::ElementPtr &element : finder->Entries()) {
        HtmlActionButton *button = element->Button();
        if (button && button->toPlainText().contains(named))
            return button;
    }
    return nullptr;
}

bool WizardDriver::WaitForSearchEnd(int timeoutMs)
{
    auto ended = [&] {
        // The search-again button being enabled is the sign of the end. It is also enabled when no
        // search is running, so the wait then returns at once.
        auto *again = Finder() ? Finder()->findChild<QPushButton *>("searchAllBtn") : nullptr;
        return again && again->isEnabled();
    };
    if (!QTest::qWaitFor(ended, timeoutMs))
        return Fail(QString("on %1 the search never ended").arg(PageName()));
    return true;
}

// Up to three waits follow one another, each with the full timeoutMs.
bool WizardDriver::SelectRadio(const QString &radio, int timeoutMs)
{
    const QString port = PortPath(radio);
    HtmlActionButton *entry = nullptr;
    // Also refreshes `entry` on each call. The radio must be in the finder's list, enabled there,
    // and known to the found devices.
    auto listed = [&] {
        entry = EntryOf(port);
        return entry && entry->Enabled() && Found()->FoundDevice(port);
    };
    if (!QTest::qWaitFor(listed, timeoutMs))
        return Fail(QString("on %1 the finder never listed the radio %2 (%3)").arg(PageName(), radio, port));
    // Let the search end first: a technician sees the search finish before choosing.
    if (!WaitForSearchEnd(timeoutMs))
        return false;
    // The list may have changed while the search ran on, so the entry is fetched again before it
    // is clicked.
    if (!listed())
        return Fail(QString("on %1 the radio %2 left the finder's list").arg(PageName(), radio));
    if (!entry->IsActivated())
        QTest::mouseClick(entry->viewport(), Qt::LeftButton);
    // Both sides are checked: the entry on the page and the selection kept by the found devices.
    if (!entry->IsActivated() || !Found()->IsSelected(port))
        return Fail(QString("on %1 the radio %2 did not become selected").arg(PageName(), radio));
    return WaitForRightEnabled(true, timeoutMs);
}

bool WizardDriver::Screenshot(const QString &path)
{
    if (!m_window)
        return Fail("no window");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // grab() renders the widget itself, so it works for a window that stays hidden offscreen.
    return m_window->grab().save(path, "PNG") || Fail("could not write " + path);
}

QString WizardDriver::ShotFolder()
{
    return qEnvironmentVariable("TUNEWRIGHT_SCREENSHOTS");
}

bool WizardDriver::ShotIfAsked(const QString &name)
{
    const QString folder = ShotFolder();
    if (folder.isEmpty())
        return true;
    // Let the page lay itself out and load its texts before the picture.
    QCoreApplication::processEvents();
    // Each run of other characters becomes one dash: "Radio (new) 2" gives "Radio-new-2.png".
    return Screenshot(folder + "/" + QString(name).replace(QRegularExpression("[^A-Za-z0-9]+"), "-") + ".png");
}

bool WizardDriver::WidgetShotIfAsked(QWidget &widget, const QString &name, const QSize &size)
{
    const QString folder = ShotFolder();
    if (folder.isEmpty())
        return true;
    widget.resize(size);
    // Must come before the picture: it is taken from the screen, and windowHandle() is null until
    // the native window exists.
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return false;
    QCoreApplication::processEvents();
    QDir().mkpath(folder);
    return widget.windowHandle()->screen()->grabWindow(widget.winId()).save(folder + "/" + name + ".png");
}

void WizardDriver::ShotOnArrival()
{
    const QString page = PageName();
    // Waiting again for the page already pictured takes no second shot.
    if (ShotFolder().isEmpty() || page == m_lastShot)
        return;
    m_lastShot = page;
    // Named after the test (and its data row) that walked there, in the order of the walk.
    QString run = QString::fromLatin1(QTest::currentTestFunction());
    // The data tag is null in a test without data rows.
    if (QTest::currentDataTag() && *QTest::currentDataTag())
        run += "-" + QString::fromLatin1(QTest::currentDataTag());
    // Gives names like "walk-01-SplashPage", the counter padded to two digits so that files sort
    // in order. The result is not checked, so a missing picture doesn't fail the step.
    ShotIfAsked(QString("%1-%2-%3").arg(run).arg(++m_shotCount, 2, 10, QChar('0')).arg(page));
}
