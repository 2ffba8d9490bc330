// SPDX-License-Identifier: GPL-3.0-or-later
// Settings files in the wizard, clicked through the real main window over simulated
// radios, with the file dialogs answered as a user would: the manual page exports a
// radio's settings and compares it with a file; the restore page opens a profile or a
// settings file from any folder and writes only what the file changes.
#include "config/BaseConfigContent.h"
#include "DeviceFactory.h"
#include "backup/DownloadFinishContent.h"
#include "MirelDevice.h"
#include "Preferences.h"
#include "backup/SettingsComparisonDialog.h"
#include "TestRadios.h"
#include "WizardDriver.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The open file dialog named `name`, once it shows.
QFileDialog *WaitForFileDialog(const QString &name)
{
    // Polls for up to ten seconds while events keep running, so a dialog opened by an earlier
    // click can appear. Stays null on a timeout.
    QFileDialog *found = nullptr;
    (void)QTest::qWaitFor(
        [&]() {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                if (dialog && dialog->objectName() == name && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        },
        10000);
    return found;
}

// Chooses `path` in the file dialog `name`, as typing its name and pressing Enter would.
bool ChooseFile(const QString &name, const QString &path)
{
    // True means that the dialog was accepted, not that the page has acted on the file. Callers
    // wait for the effect themselves.
    QFileDialog *dialog = WaitForFileDialog(name);
    if (!dialog)
        return false;
    dialog->selectFile(path);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual and still runs the file dialog's own version.
    static_cast<QDialog *>(dialog)->accept();
    return true;
}

// The comparison dialog on screen; null when none.
SettingsComparisonDialog *ShownComparison()
{
    // Hidden dialogs are skipped, so a closed one no longer counts even if its object still
    // exists.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<SettingsComparisonDialog *>(w);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Looks again after the wait instead of keeping its result, so a timeout comes back as null for
// the caller to check.
SettingsComparisonDialog *WaitForComparison()
{
    (void)QTest::qWaitFor([]() { return ShownComparison() != nullptr; }, 10000);
    return ShownComparison();
}

// A file that cannot be opened reads as empty, and so shows up as a failed comparison of contents
// in the test.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held. True needs every byte accepted, and the file is closed when `f`
// goes out of scope, so the program can open it right after the call.
bool Write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

// Each test starts its own simulated radios, walks the wizard to a page, answers the file dialog
// and then looks at the page and at the radio's memory image. An image equal to the one taken at
// the start proves that nothing was written.
class SettingsFilePagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void manualPageExportsAndCompares();
    void restorePageOpensAFileFromAnywhere_data();
    void restorePageOpensAFileFromAnywhere();
    void restorePageRefusesAFileAsTheListDoes();
    void restorePageNamesWhyAFileNoLongerFitsAtTheWrite();

private:
    bool ToRestorePage(WizardDriver &driver, const QString &radio);
    // Shared by all the tests and kept until the object goes, so each test uses file names of its
    // own.
    QTemporaryDir m_files;
};

void SettingsFilePagesTest::initTestCase()
{
    // The main menu offers the manual page only with advanced features on.
    Preferences::Instance().AdvancedFeatures(true);
    QVERIFY(m_files.isValid());
}

// The radios must be running before this is called. The steps are in page order and && stops at
// the first that fails, so no later button is pressed on the wrong page.
bool SettingsFilePagesTest::ToRestorePage(WizardDriver &driver, const QString &radio)
{
    return driver.OpenWindow() && driver.Forward("ControlPage") && driver.Click("clone") &&
           driver.Forward("CloneDecisionPage") && driver.Click("restore") && driver.Forward("DownloadSplash") &&
           driver.Forward("FindCloneDevicesPage") && driver.SelectRadio(radio) && driver.Forward("DownloadFinish");
}

void SettingsFilePagesTest::manualPageExportsAndCompares()
{
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("bench", "TQ6620", 115200, {"channel=20", "sysid=7"})}));
    // Compared again at the very end: exporting and comparing may read the radio but must not
    // change it.
    const QByteArray before = driver.Image("bench");
    DRIVE(driver.OpenWindow());
    DRIVE(driver.Forward("ControlPage"));
    DRIVE(driver.Click("manual"));
    DRIVE(driver.Forward("ManualPage"));
    // Allows two minutes for the page to enable this button. The settings buttons are not used
    // before that.
    DRIVE(driver.WaitForEnabled("runBtn", true, 120000));

    // Export: the save dialog's choice gets every setting, the key redacted.
    QVERIFY(driver.ShotIfAsked("settingsFiles-01-ManualPage"));
    const QString exported = m_files.filePath("bench.yaml");
    DRIVE(driver.Click("exportSettings"));
    QVERIFY(ChooseFile("exportFileDialog", exported));
    QTRY_VERIFY(QFile::exists(exported));
    const QByteArray text = Read(exported);
    // The address is the six bytes at offset 0x80 of the image, written as upper-case hex pairs
    // with colons: 00 12 ab begins as 00:12:AB.
    const QByteArray mac = before.mid(0x80, 6).toHex(':').toUpper();
    // The leading line breaks pin down the indentation: mac stands at the margin, while the
    // settings below are indented by two spaces.
    QVERIFY2(text.contains("\nmac: " + mac + "\n"), text.constData());
    QVERIFY2(text.contains("\n  channel: 20\n"), text.constData());
    QVERIFY2(text.contains("\n  encryption_key: redacted\n"), text.constData());

    // Compare with a changed copy: one row, in the settings' words.
    const QString changed = m_files.filePath("changed.yaml");
    // Works on a copy, so `text` keeps the exported settings. The replacement takes effect because
    // the exact line was checked above, and one changed line must give one row.
    QVERIFY(Write(changed, QByteArray(text).replace("  channel: 20\n", "  channel: 33\n")));
    DRIVE(driver.Click("compareSettings"));
    QVERIFY(ChooseFile("compareFileDialog", changed));
    SettingsComparisonDialog *comparison = WaitForComparison();
    QVERIFY(comparison);
    QTableWidget *table = comparison->Table();
    QCOMPARE(table->rowCount(), 1);
    // Column 0 is the setting, column 1 the radio's value and column 2 the file's, headed by the
    // file name without its folder.
    QCOMPARE(table->item(0, 0)->text(), QString("channel"));
    QCOMPARE(table->item(0, 1)->text(), QString("20"));
    QCOMPARE(table->item(0, 2)->text(), QString("33"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("changed.yaml"));
    QVERIFY(WizardDriver::WidgetShotIfAsked(*comparison, "settingsFiles-02-compareDialog", comparison->size()));
    comparison->close();
    // The old dialog must be gone before the next comparison, or WaitForComparison() would return
    // it in place of the new one.
    QTRY_VERIFY(!ShownComparison());

    // The file just exported has the radio's settings.
    DRIVE(driver.Click("compareSettings"));
    QVERIFY(ChooseFile("compareFileDialog", exported));
    comparison = WaitForComparison();
    QVERIFY(comparison);
    QVERIFY2(comparison->Summary()->text().contains("same settings"), qPrintable(comparison->Summary()->text()));
    // isHidden() asks whether the table itself was hidden. It would not be true merely because a
    // parent is off screen.
    QVERIFY(comparison->Table()->isHidden());
    comparison->close();
    QTRY_VERIFY(!ShownComparison());

    // A faulty file is named with its line, and nothing is compared.
    const QString bad = m_files.filePath("bad.yaml");
    QVERIFY(Write(bad, "settings:\n  channel: 20\n  channel: 21\n"));
    DRIVE(driver.Click("compareSettings"));
    QVERIFY(ChooseFile("compareFileDialog", bad));
    comparison = WaitForComparison();
    QVERIFY(comparison);
    QVERIFY2(comparison->Summary()->text().contains(bad + ":3: duplicate key 'channel'"),
             qPrintable(comparison->Summary()->text()));
    comparison->close();
    QTRY_VERIFY(!ShownComparison());
    QCOMPARE(driver.Image("bench").toHex(), before.toHex());
}

void SettingsFilePagesTest::restorePageOpensAFileFromAnywhere_data()
{
    QTest::addColumn<bool>("profile");
    QTest::newRow("a settings file") << false;
    QTest::newRow("a profile") << true;
}

void SettingsFilePagesTest::restorePageOpensAFileFromAnywhere()
{
    QFETCH(bool, profile);
    WizardDriver driver;
    DRIVE(
        driver.StartRadios({WizardDriver::Radio("bench", "TQ6620", 115200, {"role=client", "channel=21", "sysid=5"})}));
    // Kept unchanged as the reference for the MAC address. `wanted` is decoded separately so that
    // the edits below do not touch it.
    const std::unique_ptr<MirelDevice> radio = Decode(driver.Image("bench"));
    QVERIFY(radio);

    // Outside the profile folder: the radio with another channel, system id and power.
    std::unique_ptr<MirelDevice> wanted = Decode(driver.Image("bench"));
    wanted->RfChannel(33);
    wanted->SystemId(42);
    // The same power that the settings file calls "half". The last check compares only the low
    // byte of the value read back.
    wanted->RfPower(0x0A);
    const QString path = m_files.filePath(profile ? "elsewhere.prf" : "elsewhere.yaml");
    // A profile is the whole changed device as text, while the settings file names just the model
    // and three settings. Both must lead to the same channel and system id.
    if (profile)
        QVERIFY(Write(path, static_cast<QString>(*wanted).toLatin1()));
    else
        QVERIFY(Write(path, "model: TQ6620\nsettings:\n  channel: 33\n  system_id: 42\n  power: half\n"));

    DRIVE(ToRestorePage(driver, "bench"));
    auto *restore = qobject_cast<DownloadFinishContent *>(driver.Content());
    QVERIFY(restore);
    DRIVE(driver.Click("openProfileFile"));
    QVERIFY(ChooseFile("openProfileDialog", path));
    // The page takes up the file after the dialog has closed, so this polls, and prints the page's
    // refusal if no profile arrives.
    QTRY_VERIFY2(restore->Profile(), qPrintable(restore->Refusal()));
    DRIVE(driver.WaitForEnabled("saveBtn"));

    // Set up before the click, so that a signal sent during the click is counted too.
    QSignalSpy written(restore, &BaseConfigContent::RadioWritten);
    DRIVE(driver.Click("saveBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 120000);

    // Decoded afresh from the simulated radio's image, so the checks see what was really written
    // and not what the page holds.
    const std::unique_ptr<MirelDevice> after = Decode(driver.Image("bench"));
    QVERIFY(after);
    QCOMPARE(after->RfChannel(), 33u);
    QCOMPARE(after->SystemId(), 42u);
    QCOMPARE(after->MacAddress(), radio->MacAddress());
    // A settings file carries every named setting, the power too.
    if (!profile)
        QCOMPARE(after->RfPower() & 0xFFu, 0x0Au);
}

void SettingsFilePagesTest::restorePageRefusesAFileAsTheListDoes()
{
    WizardDriver driver;
    // The second radio is a different model and serves only to supply a profile that does not fit
    // the first.
    DRIVE(driver.StartRadios({WizardDriver::Radio("bench", "TQ6620", 115200, {"role=client", "channel=21"}),
                              WizardDriver::Radio("peer", "TQ6680", 115200, {"role=peer"})}));
    const QByteArray before = driver.Image("bench");
    const std::unique_ptr<MirelDevice> peer = Decode(driver.Image("peer"));
    QVERIFY(peer);
    const QString peerProfile = m_files.filePath("peer.prf");
    QVERIFY(Write(peerProfile, static_cast<QString>(*peer).toLatin1()));
    const QString outOfRange = m_files.filePath("range.yaml");
    QVERIFY(Write(outOfRange, "settings:\n  role: client\n  channel: 99\n"));
    const QString modem = m_files.filePath("modem.yaml");
    QVERIFY(Write(modem, "settings:\n  modem_mode: maybe\n"));

    DRIVE(ToRestorePage(driver, "bench"));
    auto *restore = qobject_cast<DownloadFinishContent *>(driver.Content());
    QVERIFY(restore);
    const struct
    {
        QString path;
        QString mentions;
    } rows[] = {{peerProfile, "6680"}, {outOfRange, outOfRange + ":3: channel must be"}, {modem, ":2: modem_mode"}};
    // One page takes all three files in turn. Each row looks for a different text, so the refusal
    // left by the row before cannot satisfy it.
    for (const auto &row : rows) {
        DRIVE(driver.Click("openProfileFile"));
        QVERIFY(ChooseFile("openProfileDialog", row.path));
        QTRY_VERIFY2(restore->Refusal().contains(row.mentions), qPrintable(row.path + ": " + restore->Refusal()));
        // A refused file must leave neither a profile to write nor an enabled save button.
        QVERIFY(!restore->Profile());
        QVERIFY(!driver.Find<QPushButton>("saveBtn")->isEnabled());
    }
    QCOMPARE(driver.Image("bench").toHex(), before.toHex());
}

void SettingsFilePagesTest::restorePageNamesWhyAFileNoLongerFitsAtTheWrite()
{
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("bench", "TQ6620", 115200, {"role=client", "channel=21"})}));
    const QByteArray before = driver.Image("bench");
    // Channel 99 is outside the model's range, taken only while the radio already holds it.
    const QString path = m_files.filePath("held.yaml");
    QVERIFY(Write(path, "model: TQ6620\nsettings:\n  channel: 99\n  system_id: 42\n"));

    DRIVE(ToRestorePage(driver, "bench"));
    auto *restore = qobject_cast<DownloadFinishContent *>(driver.Content());
    QVERIFY(restore);
    // The device object the page works with, not the simulated radio. Changing it leaves the
    // radio's image alone, so the comparison at the end still holds.
    auto *radio = dynamic_cast<MirelDevice *>(restore->SelectedDevice().get());
    QVERIFY(radio);
    // Has to come before the file is opened: with 99 already held, the file is accepted and the
    // save button can be enabled.
    radio->RfChannel(99);
    DRIVE(driver.Click("openProfileFile"));
    QVERIFY(ChooseFile("openProfileDialog", path));
    QTRY_VERIFY2(restore->Profile(), qPrintable(restore->Refusal()));
    DRIVE(driver.WaitForEnabled("saveBtn"));

    // By the write the radio holds another channel: the file's plan fails on it, and says why.
    radio->RfChannel(21);
    DRIVE(driver.Click("saveBtn"));
    // Read straight after the click, without polling: the plan has to fail before any writing
    // starts.
    const QString status = restore->Status();
    QVERIFY(!restore->Writing());
    QVERIFY2(status.contains("The radio was not written"), qPrintable(status));
    QVERIFY2(status.contains(path + ":3: channel must be"), qPrintable(status));
    // The reason must be the file's own line and not the general message about a missing radio.
    QVERIFY2(!status.contains("no radio to write"), qPrintable(status));
    QVERIFY(driver.ShotIfAsked("settingsFiles-03-restorePlanFailed"));
    QCOMPARE(driver.Image("bench").toHex(), before.toHex());
}

WIZARD_TEST_MAIN(SettingsFilePagesTest)

#include "SettingsFilePagesTest.moc"
