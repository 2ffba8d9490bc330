// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page end to end: the real window reaches it from the main menu with
// advanced features on, finds a simulated radio, runs loopback series whose result
// colours the hard-reset button, and hard-resets and re-finds the radio.
#include "BaseWizardPage.h"
#include <tunewright/engine/DevicesFound.h>
#include "DeviceFactory.h"
#include "finder/DeviceFinder.h"
#include "DialogBox.h"
#include "advanced/EEPromViewer.h"
#include "HtmlActionButton.h"
#include "InformationComboBox.h"
#include "InformationLabel.h"
#include "LoggerTS.h"
#include <tunewright/engine/LoopbackRunner.h>
#include "advanced/ManualContent.h"
#include "MirelDevice.h"
#include "config/ParametersTable.h"
#include "Preferences.h"
#include <tunewright/engine/SearchManager.h>
#include "WizardDriver.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>

class ManualPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void seriesColoursTheHardResetButton_data();
    void seriesColoursTheHardResetButton();
    void hardResetAndRefind_data();
    void hardResetAndRefind();
    void dialogsShowParametersAndText();
    void selectingARadioFillsTheTableAndEnablesItsButtons();
    void radioAnsweringGarbageGetsATile();
    void sideBarTextsFit();

private:
    // A fresh window on the manual page with the one simulated radio found and selected.
    bool ReachManualPage(WizardDriver &driver, const QStringList &radioKeys = {});
    // A fresh window on the manual page over these radios, once its search has ended.
    bool ReachManualPageSearched(WizardDriver &driver, const QList<SimHarness::Radio> &radios);
};

void ManualPageTest::initTestCase()
{
    // The main menu offers the manual page only with advanced features on.
    Preferences::Instance().AdvancedFeatures(true);
}

bool ManualPageTest::ReachManualPage(WizardDriver &driver, const QStringList &radioKeys)
{
    if (!driver.StartRadios({WizardDriver::Radio("bench", "TQ6620", 115200, radioKeys)}) || !driver.OpenWindow() ||
        !driver.Forward("ControlPage") || !driver.Click("manual") || !driver.Forward("ManualPage"))
        return false;
    // The page looks for radios itself; the one found is selected and can be run.
    if (!driver.WaitForEnabled("runBtn", true, 120000))
        return false;
    if (!driver.Find<QSpinBox>("runCountCb")) {
        qWarning("no run count selector on %s", qPrintable(driver.PageName()));
        return false;
    }
    return true;
}

void ManualPageTest::seriesColoursTheHardResetButton_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("lostAfter"); // echo switched off after this many passes; -1: never
    QTest::addColumn<int>("successes");
    QTest::addColumn<int>("failures");
    QTest::addColumn<QString>("colour");
    QTest::newRow("20 of 20 is green") << 20 << -1 << 20 << 0 << "green";
    QTest::newRow("19 of 20 is red: 95 % is not above the mark") << 20 << 19 << 19 << 1 << "red";
    QTest::newRow("run count 0 still makes one run") << 0 << -1 << 1 << 0 << "green";
    QTest::newRow("every asked run is made, failed or not") << 3 << 0 << 0 << 3 << "red";
}

void ManualPageTest::seriesColoursTheHardResetButton()
{
    QFETCH(int, runs);
    QFETCH(int, lostAfter);
    QFETCH(int, successes);
    QFETCH(int, failures);
    QFETCH(QString, colour);

    WizardDriver driver;
    QVERIFY2(ReachManualPage(driver), qPrintable(driver.Error()));
    auto *content = driver.Find<ManualContent>("ManualContent");
    QVERIFY(content);
    QCOMPARE(driver.Manager()->StateName(driver.PortPath("bench")), QString("MirelLoopback"));
    // Connected before the page starts its series, so it runs before the next run is sent.
    QObject::connect(content->Runner(), &LoopbackRunner::RunCompleted, content->Runner(), [&](bool, int passed, int) {
        if (lostAfter > 0 && passed == lostAfter)
            driver.Set("bench", "echo=off");
    });
    if (lostAfter == 0)
        QVERIFY2(driver.Set("bench", "echo=off"), qPrintable(driver.Error()));
    QSignalSpy finished(content->Runner(), &LoopbackRunner::Finished);
    driver.Find<QSpinBox>("runCountCb")->setValue(runs);
    QVERIFY(driver.Click("runBtn"));
    QVERIFY(!driver.Find<QPushButton>("runBtn")->isEnabled());
    QVERIFY(finished.wait(120000));

    QVERIFY(driver.ShotIfAsked(QString("ManualPage-") + QTest::currentDataTag()));
    QCOMPARE(content->Successes(), successes);
    QCOMPARE(content->Failures(), failures);
    QCOMPARE(driver.Find<InformationLabel>("Successes Count LB")->text(), QString(" %1").arg(successes));
    QCOMPARE(driver.Find<InformationLabel>("Failures Count LB")->text(), QString(" %1").arg(failures));
    auto *hardReset = driver.Find<QPushButton>("hardReset");
    QCOMPARE(hardReset->styleSheet(), QString("QPushButton {background-color: %1;}").arg(colour));
    QVERIFY(hardReset->isEnabled());
    QVERIFY(driver.Find<QPushButton>("runBtn")->isEnabled());
}

void ManualPageTest::hardResetAndRefind_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("radioKeys"); // set on the radio before the button is pressed
    QTest::addColumn<bool>("ok");
    QTest::newRow("hard reset") << "hardReset" << QString() << true;
    QTest::newRow("re-find") << "ping" << QString() << true;
    QTest::newRow("hard reset of a silent radio") << "hardReset"
                                                  << "silent=on" << false;
    QTest::newRow("re-find of a silent radio") << "ping"
                                               << "silent=on" << false;
}

void ManualPageTest::hardResetAndRefind()
{
    QFETCH(QString, button);
    QFETCH(QString, radioKeys);
    QFETCH(bool, ok);

    WizardDriver driver;
    QVERIFY2(ReachManualPage(driver), qPrintable(driver.Error()));
    auto *content = driver.Find<ManualContent>("ManualContent");
    QVERIFY(content);
    const QString port = driver.PortPath("bench");
    if (!radioKeys.isEmpty())
        QVERIFY2(driver.Set("bench", radioKeys), qPrintable(driver.Error()));
    QSignalSpy reset(content->Runner(), &LoopbackRunner::HardResetDone);
    QSignalSpy refound(content->Runner(), &LoopbackRunner::Refound);
    QSignalSpy &done = button == "hardReset" ? reset : refound;
    QVERIFY(driver.Click(button));
    QVERIFY(!driver.Find<QPushButton>("runBtn")->isEnabled());
    QVERIFY(done.wait(120000));
    QCOMPARE(done.at(0).at(0).toString(), port);
    QCOMPARE(done.at(0).at(1).toBool(), ok);
    QVERIFY(driver.Find<QPushButton>("runBtn")->isEnabled());
    QCOMPARE(!content->Status()->isHidden(), !ok);
    if (!ok) {
        // Still searched for by its query; the page stays usable.
        QVERIFY(driver.Find<QPushButton>("hardReset")->isEnabled());
        return;
    }
    QCOMPARE(driver.Manager()->StateName(port), QString("MirelLoopback"));
    // Back in loopback after the operation: a short series passes.
    QSignalSpy finished(content->Runner(), &LoopbackRunner::Finished);
    driver.Find<QSpinBox>("runCountCb")->setValue(3);
    QVERIFY(driver.Click("runBtn"));
    QVERIFY(finished.wait(60000));
    QCOMPARE(content->Successes(), 3);
}

void ManualPageTest::dialogsShowParametersAndText()
{
    WizardDriver driver;
    QVERIFY2(ReachManualPage(driver), qPrintable(driver.Error()));
    auto *content = driver.Find<ManualContent>("ManualContent");
    QVERIFY(content);
    // A stored copy of the radio and a reference profile that differs in its system ID.
    const DevicesFound::DevicePtr radio = driver.Found()->FoundDevice(driver.PortPath("bench"));
    QVERIFY(radio);
    const QString logs = QString::fromStdString(LoggerTS::Instance().LogPath());
    const QString mac = QString::fromLatin1(QByteArray(radio->MacAddress().data(), 6).toHex());
    std::unique_ptr<Device> copy(DeviceFactory::Get().CreateDevice(radio->Memory()));
    std::unique_ptr<Device> reference(DeviceFactory::Get().CreateDevice(radio->Memory()));
    QVERIFY(copy && reference);
    reference->SystemId(radio->SystemId() == 7 ? 8 : 7);
    dynamic_cast<MirelDevice &>(*copy).DumpRaw((logs + "/" + mac + "Client.prf").toStdString());
    dynamic_cast<MirelDevice &>(*reference).DumpRaw((logs + "/Default318.prf").toStdString());

    QVERIFY(driver.Click("switchState"));
    DialogBox *dialog = content->AdvancedDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    if (!WizardDriver::ShotFolder().isEmpty())
        QVERIFY(dialog->grab().save(WizardDriver::ShotFolder() + "/ManualPage-advanced-dialog.png"));
    QCOMPARE(dialog->Tabs()->tabText(0), QString("Advanced Parameters"));
    QCOMPARE(dialog->Tabs()->tabText(1), QString("EEProm"));
    auto *viewer = qobject_cast<EEPromViewer *>(dialog->Tabs()->widget(1));
    QVERIFY(viewer);
    QCOMPARE(viewer->Differences().size(), 1);
    // The stored copy's dump is shown below the tabs.
    QVERIFY(dialog->ConfigText().contains(QString(*copy).section('\n', 8, 8).trimmed()));
    // The dialog is made once and shown again.
    QVERIFY(driver.Click("switchState"));
    QCOMPARE(content->AdvancedDialog(), dialog);
    QCOMPARE(dialog->Tabs()->count(), 2);
    emit dialog->accepted();
    QCOMPARE(content->Parameters()->Parameters().identity.value,
             driver.Found()->FoundDevice(driver.PortPath("bench"))->Identity());
    dialog->close();

    QVERIFY(driver.Click("writeFirstQuarter"));
    DialogBox *write = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "writeFirstQuarterDialog" && widget->isVisible())
            write = qobject_cast<DialogBox *>(widget);
    QVERIFY(write);
    if (!WizardDriver::ShotFolder().isEmpty())
        QVERIFY(write->grab().save(WizardDriver::ShotFolder() + "/ManualPage-write-first-quarter.png"));
    // About the first quarter of this radio, not the network pages' advice.
    const QString about = write->ConfigText();
    QVERIFY2(!about.contains("Advanced parameters") && !about.contains("%"), qPrintable(about));
    QVERIFY2(about.contains("Write 1st Quarter") && about.contains(QString::fromStdString(radio->Identity())) &&
                 about.contains(driver.PortPath("bench")) && about.contains("0x00 to 0x3F"),
             qPrintable(about));
    QCOMPARE(write->Tabs()->count(), 1);
    auto *bytes = qobject_cast<QTextEdit *>(write->Tabs()->widget(0));
    QVERIFY(bytes);
    // The radio's first 64 bytes, as the profile dump writes them: four rows.
    const QStringList dump = QString(*radio).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(bytes->toPlainText().split('\n', Qt::SkipEmptyParts), dump.mid(0, 4));
    QVERIFY(!write->findChild<QPushButton *>("dialogLeftBtn")->isVisibleTo(write));
    write->close();
}

bool ManualPageTest::ReachManualPageSearched(WizardDriver &driver, const QList<SimHarness::Radio> &radios)
{
    return driver.StartRadios(radios) && driver.OpenWindow() && driver.Forward("ControlPage") &&
           driver.Click("manual") && driver.Forward("ManualPage") && driver.WaitForSearchEnd();
}

void ManualPageTest::selectingARadioFillsTheTableAndEnablesItsButtons()
{
    WizardDriver driver;
    // Two radios: neither is chosen for the user.
    QVERIFY2(ReachManualPageSearched(driver, {WizardDriver::Radio("first", "TQ6620", 115200, {"sysid=17"}),
                                              WizardDriver::Radio("second", "WN318", 57600, {"sysid=42"})}),
             qPrintable(driver.Error()));
    auto *content = driver.Find<ManualContent>("ManualContent");
    QVERIFY(content);
    QCOMPARE(driver.Found()->Count(), 2);
    QCOMPARE(driver.Found()->SelectedCount(), 0);
    const char *const needRadio[] = {"hardReset", "writeFirstQuarter", "runBtn", "ping"};
    for (const char *name : needRadio)
        QVERIFY2(!driver.Find<QPushButton>(name)->isEnabled(), name);
    auto *progress = driver.Find<QProgressBar>("progressBar");
    QCOMPARE(progress->text(), QString("Select a radio for a loopback series"));
    QVERIFY(driver.ShotIfAsked("ManualPage-no-radio-selected"));

    const QString port = driver.PortPath("second");
    HtmlActionButton *entry = driver.EntryOf(port);
    QVERIFY(entry);
    QTest::mouseClick(entry->viewport(), Qt::LeftButton);
    QVERIFY(driver.Found()->IsSelected(port));
    const DevicesFound::DevicePtr radio = driver.Found()->FoundDevice(port);
    QVERIFY(radio);
    QTRY_COMPARE(content->Parameters()->Parameters().identity.value, radio->Identity());
    const ParametersList shown = content->Parameters()->Parameters();
    QVERIFY(shown.identity.value != "Nothing");
    QCOMPARE(shown.systemId.value, 42u);
    for (const char *name : needRadio)
        QVERIFY2(driver.Find<QPushButton>(name)->isEnabled(), name);
    QVERIFY(driver.Find<QSpinBox>("runCountCb"));
    // The bar counts the runs of the next series, not a hundred.
    QCOMPARE(progress->text(), QString("0 of 1 runs"));
    QCOMPARE(driver.Manager()->StateName(port), QString("MirelLoopback"));
    QVERIFY(driver.ShotIfAsked("ManualPage-radio-selected"));

    // The selected radio is the one worked on: a short series runs on it.
    QSignalSpy finished(content->Runner(), &LoopbackRunner::Finished);
    driver.Find<QSpinBox>("runCountCb")->setValue(2);
    QVERIFY(driver.Click("runBtn"));
    QVERIFY(finished.wait(60000));
    QCOMPARE(content->Successes(), 2);
    QCOMPARE(progress->text(), QString("2 of 2 runs"));
}

void ManualPageTest::radioAnsweringGarbageGetsATile()
{
    WizardDriver driver;
    QVERIFY2(ReachManualPageSearched(driver, {WizardDriver::Radio("bench", "TQ6620"),
                                              WizardDriver::Radio("noisy", "TQ6620", 115200, {"garbage=on"})}),
             qPrintable(driver.Error()));
    HtmlActionButton *tile = driver.EntryOf(driver.PortPath("noisy"));
    QVERIFY2(tile, "no tile for the port of the radio answering garbage");
    QVERIFY2(tile->toPlainText().contains("Something answered, but not the way a radio does"),
             qPrintable(tile->toPlainText()));
    // A card, not a radio to choose.
    QVERIFY(!tile->Enabled());
    QVERIFY(driver.EntryOf(driver.PortPath("bench")));
    QVERIFY(driver.ShotIfAsked("ManualPage-garbage-tile"));
}

void ManualPageTest::sideBarTextsFit()
{
    WizardDriver driver;
    QVERIFY2(ReachManualPageSearched(driver,
                                     {WizardDriver::Radio("first", "TQ6620"), WizardDriver::Radio("second", "TQ6620")}),
             qPrintable(driver.Error()));
    QVERIFY(driver.ShotIfAsked("ManualPage-side-bar"));
    // Laid out as on the screen, shown or not (offscreen runs keep the window hidden).
    driver.Window()->grab();
    // Every line of text in the side bar is shown whole.
    int checked = 0;
    for (QLabel *label : driver.Finder()->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(driver.Window()) || label->text().isEmpty())
            continue;
        ++checked;
        if (label->wordWrap()) {
            // Wrapped lines fit when the label is as tall as the text needs at its width.
            const int height = label->heightForWidth(label->contentsRect().width());
            QVERIFY2(height <= label->height(), qPrintable(QString("%1: \"%2\" needs %3 pixels high, has %4")
                                                               .arg(label->objectName(), label->text())
                                                               .arg(height)
                                                               .arg(label->height())));
            for (const QString &word : label->text().split(' ', Qt::SkipEmptyParts))
                QVERIFY2(label->fontMetrics().horizontalAdvance(word) <= label->contentsRect().width(),
                         qPrintable(label->objectName() + ": " + word));
            continue;
        }
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(needed <= label->contentsRect().width(), qPrintable(QString("%1: \"%2\" needs %3 pixels, has %4")
                                                                         .arg(label->objectName(), label->text())
                                                                         .arg(needed)
                                                                         .arg(label->contentsRect().width())));
    }
    // The count line at least.
    QVERIFY(checked >= 1);
}

WIZARD_TEST_MAIN(ManualPageTest)

#include "ManualPageTest.moc"
