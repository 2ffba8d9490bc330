// SPDX-License-Identifier: GPL-3.0-or-later
// A configuration write that goes wrong, on the real main window over simulated radios:
// the radio pulled during Save To Device, Back and Home afterwards, the radio plugged in
// again and written on a retry, the window closed during a write, the radio panel after
// a write, and a radio swapped behind the scan page's back.
#include "WizardDriver.h"
#include "WizardSteps.h"

#include "config/BaseConfigContent.h"
#include "BaseWizardPage.h"
#include <tunewright/engine/ConfigurationWriter.h>
#include "DeviceFactory.h"
#include <tunewright/engine/DevicesFound.h>
#include "backup/DownloadFinishContent.h"
#include "FileSelector.h"
#include "MirelDevice.h"
#include "config/ParametersTable.h"
#include <tunewright/engine/ProfileStore.h>
#include "TestRadios.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Bytes the simulator receives before the guarded write session's first block ends: the
// MAC check session (EnterAT 6, MAC read 4, ExitAT 5), then EnterAT 6 and MAC read 4 of
// the write's own session, then the first half image of 132 bytes.
constexpr int macCheckBytes = 15;
constexpr int firstBlockEnd = macCheckBytes + 10 + 132;

// From the splash page to the point-to-point client page of `radio`.
bool ToClientPage(WizardDriver &driver, const QString &radio, bool fromSplash = true)
{
    return (!fromSplash || driver.Forward("ControlPage")) && driver.Click("firstTimer") &&
           driver.Forward("OneRadioWarningPage") && driver.Forward("FindSourcesDevicesPage") &&
           driver.SelectRadio(radio) && driver.Forward("FirstTimeDecisionPage") && driver.Click("pointToPoint") &&
           driver.Forward("PointToPointSplashPage") && driver.Forward("PointToPointClientConfigPage");
}

// Presses Save To Device and waits until the write has ended one way or the other.
bool SaveAndWaitForEnd(WizardDriver &driver)
{
    BaseConfigContent *content = ConfigContent(driver);
    return content && driver.Click("saveBtn") && QTest::qWaitFor([&] { return !content->Writing(); }, 180000);
}

// Starts `radio` alone, walks to its client page, picks 9600 baud and saves with the radio
// pulled after `unplugAfter` bytes, until the write has ended. Empty when all that went so,
// else what went wrong.
QString SaveWithRadioPulled(WizardDriver &driver, const SimHarness::Radio &radio, int unplugAfter)
{
    if (!driver.StartRadios({radio}) || !driver.OpenWindow() || !ToClientPage(driver, radio.name))
        return driver.Error();
    if (!ChooseBaud(driver, "9600"))
        return "9600 baud could not be chosen";
    if (!driver.UnplugAfter(radio.name, unplugAfter))
        return driver.Error();
    if (!SaveAndWaitForEnd(driver))
        return "the write did not end: " + driver.Error();
    return QString();
}

QString Baud(const QByteArray &image)
{
    const std::unique_ptr<MirelDevice> radio = Decode(image);
    return radio ? QString::fromStdString(radio->BaudRate()) : QString();
}

} // namespace

class FailedWriteTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void leavingAfterAFailedSave_data();
    void leavingAfterAFailedSave();
    void headlineTellsWhatTheRadioHolds_data();
    void headlineTellsWhatTheRadioHolds();
    void retryAfterThePortCameBackWritesTheRadio();
    void closingDuringAWriteWaitsForIt_data();
    void closingDuringAWriteWaitsForIt();
    void panelShowsTheRadioAsWritten();
    void panelShowsTheRadioAsRestored();
    void radioSwappedAfterBackIsNotGoneOnWith();
};

void FailedWriteTest::cleanup()
{
    // Closing during a write turns quitting with the last window off; back on even when that case fails.
    QApplication::setQuitOnLastWindowClosed(true);
}

void FailedWriteTest::leavingAfterAFailedSave_data()
{
    QTest::addColumn<int>("unplugAfter");
    QTest::addColumn<bool>("home");
    QTest::newRow("back, nothing written") << 8 << false;
    QTest::newRow("back, partly written") << firstBlockEnd + 20 << false;
    QTest::newRow("home, partly written") << firstBlockEnd + 20 << true;
}

void FailedWriteTest::leavingAfterAFailedSave()
{
    QFETCH(int, unplugAfter);
    QFETCH(bool, home);
    WizardDriver driver;
    const QString failed = SaveWithRadioPulled(driver, WizardDriver::Radio("client", "TQ6620", 115200), unplugAfter);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY2(ConfigContent(driver)->Writer()->Result() != ConfigurationWriter::Outcome::Verified,
             qPrintable(ConfigContent(driver)->Status()));

    // The failure text tells the technician to go back: that must work, and so must Home.
    if (home) {
        DRIVE(driver.Home());
        DRIVE(driver.Plug("client"));
        DRIVE(ToClientPage(driver, "client", false));
    } else {
        DRIVE(driver.Backward("PointToPointSplashPage"));
        DRIVE(driver.Plug("client"));
        DRIVE(driver.Forward("PointToPointClientConfigPage"));
    }
    // The page built afresh says in its error template that the radio is unsure, not in
    // the scan page's placeholder.
    if (unplugAfter > macCheckBytes) {
        const QString status = ConfigContent(driver)->Status();
        QVERIFY2(status.contains("An earlier write to this radio did not finish"), qPrintable(status));
        QVERIFY2(!status.contains("Select a radio"), qPrintable(status));
    }
    // The page is usable: the radio plugged in again is written and checked.
    QVERIFY(ChooseBaud(driver, "9600"));
    QSignalSpy written(ConfigContent(driver), &BaseConfigContent::RadioWritten);
    DRIVE(SaveAndWaitForEnd(driver));
    QVERIFY2(written.count() == 1, qPrintable(ConfigContent(driver)->Status()));
    QCOMPARE(Baud(driver.Image("client")), QString("9600"));
    DRIVE(driver.WaitForRightEnabled(true));
}

void FailedWriteTest::headlineTellsWhatTheRadioHolds_data()
{
    QTest::addColumn<int>("unplugAfter");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<bool>("partly");
    QTest::newRow("pulled during the MAC check") << 8 << "The radio was not written" << false;
    QTest::newRow("pulled inside the first block")
        << macCheckBytes + 10 + 60 << "The radio may be partly written" << true;
    QTest::newRow("pulled after the first block") << firstBlockEnd + 20 << "partly written" << true;
}

void FailedWriteTest::headlineTellsWhatTheRadioHolds()
{
    QFETCH(int, unplugAfter);
    QFETCH(QString, headline);
    QFETCH(bool, partly);
    WizardDriver driver;
    const QString failed = SaveWithRadioPulled(driver, WizardDriver::Radio("client", "TQ6620", 115200), unplugAfter);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    BaseConfigContent *content = ConfigContent(driver);
    const QString status = content->Status();
    const QString snapshot = content->Writer()->SnapshotPath();
    QVERIFY(!snapshot.isEmpty());
    QVERIFY2(status.contains(headline), qPrintable(status));
    if (partly) {
        // The headline and the detail say the same, and the way back is named.
        QVERIFY2(!status.contains("was not written"), qPrintable(status));
        QVERIFY2(status.contains("may hold part of the new settings"), qPrintable(status));
        QVERIFY2(status.contains(QDir::toNativeSeparators(snapshot)), qPrintable(status));
    } else {
        QVERIFY2(!status.contains("partly"), qPrintable(status));
        QVERIFY2(status.contains("nothing written"), qPrintable(status));
    }
    // The status box is as tall as its text: nothing of it hides behind a scroll bar.
    driver.Window()->resize(1024, 768);
    content->resize(900, 640);
    content->layout()->activate();
    auto *box = content->findChild<QTextEdit *>("status");
    QVERIFY(box && !box->isHidden());
    QTRY_COMPARE(box->verticalScrollBar()->maximum(), 0);
    QVERIFY(driver.ShotIfAsked(QString("headline-%1").arg(QTest::currentDataTag())));
}

void FailedWriteTest::retryAfterThePortCameBackWritesTheRadio()
{
    WizardDriver driver;
    // A radio of its own name, so that its MAC address is one no other case has left unsure.
    const QString failed =
        SaveWithRadioPulled(driver, WizardDriver::Radio("retried", "TQ6620", 115200, {"sysid=3"}), firstBlockEnd + 20);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    BaseConfigContent *content = ConfigContent(driver);
    const QString snapshot = QDir::toNativeSeparators(content->Writer()->SnapshotPath());
    QVERIFY2(content->Status().contains(snapshot), qPrintable(content->Status()));
    const std::vector<char> mac = content->SelectedDevice()->MacAddress();
    QCOMPARE(QDir::toNativeSeparators(ConfigurationWriter::PendingRecovery(mac)), snapshot);

    // Plugged in again: the recovery text stays while the radio is written again.
    DRIVE(driver.Plug("retried"));
    QVERIFY2(content->Status().contains(snapshot), qPrintable(content->Status()));
    QSignalSpy written(content, &BaseConfigContent::RadioWritten);
    DRIVE(driver.Click("saveBtn"));
    QVERIFY(content->Writing());
    QVERIFY2(content->Status().contains(snapshot), qPrintable(content->Status()));
    QVERIFY(driver.ShotIfAsked("retry-writing"));
    QTRY_VERIFY_WITH_TIMEOUT(!content->Writing(), 180000);
    QVERIFY2(written.count() == 1, qPrintable(content->Status()));
    QCOMPARE(content->Writer()->Result(), ConfigurationWriter::Outcome::Verified);
    QVERIFY2(content->Status().contains("Settings saved"), qPrintable(content->Status()));
    QVERIFY2(!content->Status().contains(snapshot), qPrintable(content->Status()));
    QVERIFY(ConfigurationWriter::PendingRecovery(mac).isEmpty());
    QCOMPARE(Baud(driver.Image("retried")), QString("9600"));
    QVERIFY(driver.ShotIfAsked("retry-written"));
    DRIVE(driver.WaitForRightEnabled(true));
}

void FailedWriteTest::closingDuringAWriteWaitsForIt_data()
{
    QTest::addColumn<int>("unplugAfter");
    QTest::newRow("the write ends well") << -1;
    QTest::newRow("the radio is pulled") << firstBlockEnd + 20;
}

void FailedWriteTest::closingDuringAWriteWaitsForIt()
{
    QFETCH(int, unplugAfter);
    // Closing the one window must not end the test's own event loops.
    QApplication::setQuitOnLastWindowClosed(false);
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("client", "TQ6620", 115200)}));
    DRIVE(driver.OpenWindow());
    DRIVE(ToClientPage(driver, "client"));
    QVERIFY(ChooseBaud(driver, "9600"));
    if (unplugAfter >= 0)
        DRIVE(driver.UnplugAfter("client", unplugAfter));
    BaseConfigContent *content = ConfigContent(driver);
    QSignalSpy allowed(content, &BaseConfigContent::CloseAllowed);
    QSignalSpy written(content, &BaseConfigContent::RadioWritten);
    DRIVE(driver.Click("saveBtn"));
    QVERIFY(content->Writing());

    QVERIFY(!driver.Window()->close());
    QVERIFY(content->CloseHeld());
    QVERIFY2(content->Status().contains("closes when the write is finished"), qPrintable(content->Status()));
    QVERIFY(driver.ShotIfAsked(QString("close-held-%1").arg(QTest::currentDataTag())));
    QTRY_VERIFY_WITH_TIMEOUT(!content->Writing(), 180000);
    if (unplugAfter < 0) {
        // Closed only once the radio was written and read back.
        QCOMPARE(written.count(), 1);
        QCOMPARE(allowed.count(), 1);
        QCOMPARE(Baud(driver.Image("client")), QString("9600"));
    } else {
        // It could not finish: the window stays, with what the radio holds and the way back.
        QCOMPARE(allowed.count(), 0);
        QVERIFY(!content->CloseHeld());
        const QString snapshot = QDir::toNativeSeparators(content->Writer()->SnapshotPath());
        QVERIFY2(content->Status().contains("partly written"), qPrintable(content->Status()));
        QVERIFY2(content->Status().contains(snapshot), qPrintable(content->Status()));
        QVERIFY(driver.ShotIfAsked("close-failed"));
        // Nothing runs now: the window closes at once.
        QVERIFY(driver.Window()->close());
    }
}

void FailedWriteTest::panelShowsTheRadioAsWritten()
{
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("client", "TQ6620", 115200, {"role=server"})}));
    DRIVE(driver.OpenWindow());
    DRIVE(ToClientPage(driver, "client"));
    BaseConfigContent *content = ConfigContent(driver);
    const QRegularExpression server("Role\\s+Server"), client("Role\\s+Client");
    QVERIFY2(content->Panel().contains(server) && content->Panel().contains("115200"), qPrintable(content->Panel()));
    QVERIFY(ChooseBaud(driver, "9600"));
    QSignalSpy written(content, &BaseConfigContent::RadioWritten);
    DRIVE(SaveAndWaitForEnd(driver));
    QVERIFY2(written.count() == 1, qPrintable(content->Status()));
    QVERIFY2(content->Panel().contains(client), qPrintable(content->Panel()));
    QVERIFY2(content->Panel().contains(QRegularExpression("Baud Rate\\s+9600")), qPrintable(content->Panel()));
    QVERIFY2(!content->Panel().contains("115200"), qPrintable(content->Panel()));
    QVERIFY(driver.ShotIfAsked("panel-written"));
}

void FailedWriteTest::panelShowsTheRadioAsRestored()
{
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("spare", "TQ6620", 115200, {"role=client", "sysid=5"})}));
    // A server's profile of the same model, from a radio that is not here.
    std::unique_ptr<MirelDevice> server = Decode(driver.Image("spare"));
    QVERIFY(server);
    server->Mode(false);
    server->SystemId(42);
    QString error;
    const QString folder = ProfileStore::ModelFolder("6620");
    QVERIFY2(ProfileStore::Save(*server, folder + "/server.prf", error), qPrintable(error));

    DRIVE(driver.OpenWindow());
    DRIVE(driver.Forward("ControlPage"));
    DRIVE(driver.Click("clone"));
    DRIVE(driver.Forward("CloneDecisionPage"));
    DRIVE(driver.Click("restore"));
    DRIVE(driver.Forward("DownloadSplash"));
    DRIVE(driver.Forward("FindCloneDevicesPage"));
    DRIVE(driver.SelectRadio("spare"));
    DRIVE(driver.Forward("DownloadFinish"));
    auto *restore = qobject_cast<DownloadFinishContent *>(driver.Content());
    QVERIFY(restore);
    QVERIFY2(restore->Panel().contains(QRegularExpression("Role\\s+Client")), qPrintable(restore->Panel()));
    auto *list = restore->Selector()->findChild<QListWidget *>();
    QVERIFY(list);
    list->setCurrentRow(restore->Selector()->Files().indexOf("server.prf"));
    QVERIFY2(restore->Profile(), qPrintable(restore->Refusal()));
    DRIVE(driver.WaitForEnabled("saveBtn"));
    QSignalSpy written(restore, &BaseConfigContent::RadioWritten);
    DRIVE(SaveAndWaitForEnd(driver));
    QVERIFY2(written.count() == 1, qPrintable(restore->Status()));
    QCOMPARE(Decode(driver.Image("spare"))->Mode(), false);
    QVERIFY2(restore->Panel().contains(QRegularExpression("Role\\s+Server")), qPrintable(restore->Panel()));
    QVERIFY2(!restore->Panel().contains(QRegularExpression("Role\\s+Client")), qPrintable(restore->Panel()));
    QVERIFY(driver.ShotIfAsked("panel-restored"));
    QFile::remove(folder + "/server.prf");
}

void FailedWriteTest::radioSwappedAfterBackIsNotGoneOnWith()
{
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("first", "TQ6620", 115200),
                              WizardDriver::Radio("second", "TQ6620", 57600, {"plugged=no"})}));
    const std::unique_ptr<MirelDevice> second = Decode(driver.Image("second"));
    QVERIFY(second);
    DRIVE(driver.OpenWindow());
    DRIVE(driver.Forward("ControlPage"));
    DRIVE(driver.Click("firstTimer"));
    DRIVE(driver.Forward("OneRadioWarningPage"));
    DRIVE(driver.Forward("FindSourcesDevicesPage"));
    DRIVE(driver.SelectRadio("first"));
    DRIVE(driver.Forward("FirstTimeDecisionPage"));
    DRIVE(driver.Backward("FindSourcesDevicesPage"));
    DRIVE(driver.WaitForRightEnabled(true, 10000));

    DRIVE(driver.Unplug("first"));
    DRIVE(driver.Plug("second"));
    const QString firstPort = driver.PortPath("first");
    // Continue is not taken with the radio that is gone; the ports are searched again.
    QTest::mouseClick(driver.Find<QAbstractButton>("rightBtn"), Qt::LeftButton);
    QCOMPARE(driver.PageName(), QString("FindSourcesDevicesPage"));
    QVERIFY(!driver.Found()->Contains(firstPort));
    DRIVE(driver.SelectRadio("second"));
    QVERIFY(driver.ShotIfAsked("swapped-second-found"));
    DRIVE(driver.Forward("FirstTimeDecisionPage"));
    QVERIFY(!driver.Found()->Contains(firstPort));
    const DevicesFound::DevicePtr chosen = driver.Found()->FoundDevice(driver.PortPath("second"));
    QVERIFY(chosen);
    QCOMPARE(chosen->MacAddress(), second->MacAddress());
}

WIZARD_TEST_MAIN(FailedWriteTest)
#include "FailedWriteTest.moc"
