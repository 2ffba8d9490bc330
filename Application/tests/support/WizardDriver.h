// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives the real main window through the wizard over simulated radios, the way a
// technician does: it clicks buttons found by object name, waits for pages by name,
// picks radios on a scan page and plugs or unplugs simulated radios between steps.
// Owned by one test case (or its fixture); the window and the simulator go with it.
//
// Use in a QtTest executable (every Application/tests/*Test.cpp is built with it):
//
//   WIZARD_TEST_MAIN(MyTest)      // private data folder and settings, page texts found
//
//   void MyTest::pointToPoint()
//   {
//       WizardDriver driver;
//       QVERIFY2(driver.StartRadios({WizardDriver::Radio("client", "TQ6620"),
//                                    WizardDriver::Radio("server", "TQ6620", 57600, {"plugged=no"})}),
//                qPrintable(driver.Error()));
//       QVERIFY2(driver.OpenWindow(), qPrintable(driver.Error()));   // splash page
//       QVERIFY2(driver.Forward("ControlPage"), qPrintable(driver.Error()));
//       QVERIFY2(driver.Click("firstTimer"), qPrintable(driver.Error()));
//       QVERIFY2(driver.Forward("OneRadioWarningPage"), qPrintable(driver.Error()));
//       QVERIFY2(driver.Forward("FindSourcesDevicesPage"), qPrintable(driver.Error()));
//       QVERIFY2(driver.SelectRadio("client"), qPrintable(driver.Error()));
//       ...
//       driver.Unplug("client");
//       driver.Plug("server");
//       QByteArray image = driver.Image("server");   // the radio's 256 bytes
//   }
//
// Every waiting call waits on the event loop for a condition (never a fixed pause)
// up to a bound and returns false with Error() naming what was missing. Page names
// are compared with or without their "Page" suffix ("ControlPage" or "Control").
// With TUNEWRIGHT_SCREENSHOTS set to a folder, every page reached is saved there as
// "<test>-<row>-<nn>-<page>.png" (nn keeps the order of the walk).

#include "frame/MainWindow.h"
#include "SimHarness.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class BaseWizardPage;
class DeviceFinder;
class DevicesFound;
class HtmlActionButton;
class SearchManager;

class WizardDriver
{
public:
    // A simulated radio: `extra` takes mirelsim keys such as "plugged=no", "sysid=17".
    static SimHarness::Radio Radio(const QString &name, const QString &model = "TQ6620", int baud = 115200,
                                   const QStringList &extra = {}, bool parity = false);

    // What PrepareProcess leaves as extra ports: none, or one stand-in file of the data
    // folder, so that a scan page has a port on any machine (ignore every port after the
    // QApplication exists, and its searches end at once without opening one).
    enum class ExtraPorts { none, standIn };

    // Before the QApplication: a private data folder and settings file for the whole
    // process, the caller's extra ports and ledger dropped, and a working folder that holds
    // the page texts ("./html", "./Help").
    static void PrepareProcess(ExtraPorts ports = ExtraPorts::none);
    // Runs a QtTest object with the program's log route in front of QtTest's message
    // handler, so library lines reach the log file and window as in the program.
    static int RunTests(QObject &test, int argc, char **argv);

    WizardDriver();
    ~WizardDriver();
    WizardDriver(const WizardDriver &) = delete;
    WizardDriver &operator=(const WizardDriver &) = delete;

    // Starts the simulator with these radios and points the preferences at them:
    // their links are the extra ports and every port of the machine is ignored.
    // The radios have their wire timing and take mirelsim's start-up time after a reset.
    bool StartRadios(const QList<SimHarness::Radio> &radios, const QStringList &simArgs = {});
    // Creates and shows the main window (on its splash page).
    bool OpenWindow();
    void CloseWindow();

    bool Plug(const QString &radio);
    bool Unplug(const QString &radio);
    // Unplugs the radio once it has received `bytes` more bytes, in the middle of an exchange.
    bool UnplugAfter(const QString &radio, int bytes);
    // Changes mirelsim keys of a radio ("mac=...", "baud=9600"), as if another radio sat there.
    bool Set(const QString &radio, const QString &keys);
    QByteArray Image(const QString &radio);
    QString PortPath(const QString &radio) const;
    SimHarness &Sim() { return m_sim; }

    // The current page's name, empty without a window.
    QString PageName() const;
    bool WaitForPage(const QString &page, int timeoutMs = 60000);
    // Waits for the right (Continue) button to be enabled, presses it and waits for `page`.
    bool Forward(const QString &page, int timeoutMs = 60000);
    // The same with the left (Back) button.
    bool Backward(const QString &page, int timeoutMs = 60000);
    bool Home(const QString &page = "ControlPage");

    // Clicks the visible widget of that object name in the window: a push button, or an
    // HTML button (which then must become activated). False when none is there or it is disabled.
    bool Click(const QString &objectName);
    // Waits for the scan page's finder to list the radio and for its search to end, selects
    // the radio (a click on its entry unless already selected), then waits for the right
    // button to be enabled.
    bool SelectRadio(const QString &radio, int timeoutMs = 120000);
    // Waits for the scan page's search to end (its "search again" button enabled).
    bool WaitForSearchEnd(int timeoutMs = 120000);
    // The scan page's finder entry that names `port` (the whole name); null when none does.
    HtmlActionButton *EntryOf(const QString &port) const;
    // Waits for the named widget to exist and be enabled (or disabled).
    bool WaitForEnabled(const QString &objectName, bool enabled = true, int timeoutMs = 60000);
    bool WaitForRightEnabled(bool enabled = true, int timeoutMs = 60000);

    MainWindow *Window() const { return m_window.get(); }
    BaseWizardPage *Wizard() const;
    QWidget *Content() const;
    template <typename T>
    T *Find(const QString &objectName = QString()) const
    {
        return m_window ? m_window->findChild<T *>(objectName) : nullptr;
    }
    DeviceFinder *Finder() const;
    DevicesFound *Found() const;
    SearchManager *Manager() const;

    // Saves the window as a PNG; false when it could not be written.
    bool Screenshot(const QString &path);
    // Pictures for a person to look at are taken only with TUNEWRIGHT_SCREENSHOTS naming a folder.
    static QString ShotFolder();
    // There, once the page has laid itself out, the window as "<name>.png" (characters other
    // than letters and digits in `name` become "-"). True when not asked for, or saved.
    bool ShotIfAsked(const QString &name);
    // The same for a widget of its own, shown at `size` first: what the screen shows,
    // style-sheet backgrounds included.
    static bool WidgetShotIfAsked(QWidget &widget, const QString &name, const QSize &size);

    // What the last failing call missed.
    QString Error() const { return m_error; }

private:
    bool Fail(const QString &why);
    bool Press(const char *buttonName, const QString &page, int timeoutMs);
    void ShotOnArrival();
    static bool SamePage(const QString &current, const QString &wanted);
    // Shown once the main window is shown (offscreen runs keep it hidden).
    bool Shown(const QWidget *widget) const;

    SimHarness m_sim;
    std::unique_ptr<MainWindow> m_window;
    QString m_error;
    QString m_lastShot;
    int m_shotCount = 0;
};

// A step of a QtTest function that has a WizardDriver named `driver`: the test fails with
// what the step missed.
#define DRIVE(step) QVERIFY2((step), qPrintable(driver.Error()))

// The main function of a GUI test: the process prepared, then the QtTest object run.
#define WIZARD_TEST_MAIN(TestClass)                      \
    int main(int argc, char *argv[])                     \
    {                                                    \
        WizardDriver::PrepareProcess();                  \
        QApplication app(argc, argv);                    \
        TestClass test;                                  \
        return WizardDriver::RunTests(test, argc, argv); \
    }
