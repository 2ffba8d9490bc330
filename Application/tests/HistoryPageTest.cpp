// SPDX-License-Identifier: GPL-3.0-or-later
// The History page over a simulated radio: a write made through the engine is listed,
// the filters narrow the table, the radio's timeline and the settings before and after
// follow the selection, CSV export writes what is shown, and "Restore the settings from
// before this write" leads through the restore workflow with the write's snapshot chosen.
#include "BaseWizardPage.h"
#include <tunewright/engine/ConfigurationWriter.h>
#include "DeviceFactory.h"
#include "backup/DownloadFinishContent.h"
#include "summary/HistoryContent.h"
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/LedgerTableModel.h>
#include "MirelDevice.h"
#include "QueryDevice.h"
#include <tunewright/engine/SearchManager.h>
#include "WizardDriver.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class HistoryPageTest : public QObject
{
    Q_OBJECT

private slots:
    void filterTimelineExportAndRestoreFromBeforeAWrite();

private:
    // Sets the radio's channel through the engine, the way every page writes.
    static bool WriteChannel(WizardDriver &driver, const QString &radio, unsigned channel, QString &why);
};

bool HistoryPageTest::WriteChannel(WizardDriver &driver, const QString &radio, unsigned channel, QString &why)
{
    SearchManager *manager = driver.Manager();
    const QString port = driver.PortPath(radio);
    QueryDevice *found = nullptr;
    QObject context;
    QObject::connect(manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), &context,
                     [&found](QueryDevice *q) { found = q; });
    manager->SetSearchPorts({port});
    manager->SearchAll();
    if (!QTest::qWaitFor([&]() { return found != nullptr; }, 60000)) {
        why = "the radio was not found";
        return false;
    }
    std::unique_ptr<MirelDevice> device(
        dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(found->DevicePtr()->Memory())));
    if (!device) {
        why = "the radio's memory is of no known model";
        return false;
    }
    device->SerialSets(found->FoundSettings());
    ConfigurationWriter writer(manager);
    QString outcome;
    QObject::connect(&writer, &ConfigurationWriter::RadioWritten, [&]() { outcome = "written"; });
    QObject::connect(&writer, &ConfigurationWriter::Failed, [&](QString reason) { outcome = reason; });
    QObject::connect(&writer, &ConfigurationWriter::MacMismatch,
                     [&](std::vector<char>, std::vector<char>) { outcome = "another radio"; });
    ParametersList list = device->Export();
    list.rfChannel.value = channel;
    if (!writer.Start(device.get(), list)) {
        why = writer.StartError();
        return false;
    }
    if (!QTest::qWaitFor([&]() { return !outcome.isEmpty(); }, 120000))
        outcome = "the write did not end";
    why = outcome;
    return outcome == "written";
}

void HistoryPageTest::filterTimelineExportAndRestoreFromBeforeAWrite()
{
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("bench", "TQ6620", 115200, {"channel=20", "mac=0a1b2c3d4e07"})}));
    DRIVE(driver.OpenWindow());
    DRIVE(driver.Forward("ControlPage"));
    QString why;
    QVERIFY2(WriteChannel(driver, "bench", 33, why), qPrintable(why));
    QCOMPARE(static_cast<unsigned char>(driver.Image("bench")[0x40]), 33);

    DRIVE(driver.Click("history"));
    DRIVE(driver.Forward("HistoryPage"));
    auto *history = qobject_cast<HistoryContent *>(driver.Content());
    QVERIFY(history);
    QVERIFY(!driver.Wizard()->IsRightEnabled());
    auto *table = driver.Find<QTableView>("historyTable");
    QVERIFY(table);
    // Newest first: the write, then its snapshot.
    QCOMPARE(history->Model()->rowCount(), 2);
    QCOMPARE(history->Model()->data(history->Model()->index(0, LedgerTableModel::colOperation)).toString(),
             QString("write"));
    QCOMPARE(history->Model()->data(history->Model()->index(0, LedgerTableModel::colOutcome)).toString(),
             QString("written and verified"));
    QVERIFY(driver.ShotIfAsked("history-01-HistoryPage"));

    // Filters: another radio shows nothing, any spelling of this one shows both.
    auto *mac = driver.Find<QLineEdit>("historyMac");
    mac->setText("0a1b2c3d4e99");
    QCOMPARE(history->Model()->rowCount(), 0);
    mac->setText("0A-1B-2C-3D-4E-07");
    QCOMPARE(history->Model()->rowCount(), 2);
    auto *operation = driver.Find<QComboBox>("historyOperation");
    operation->setCurrentIndex(operation->findData(QString("snapshot")));
    QCOMPARE(history->Model()->rowCount(), 1);
    // A snapshot is no write: nothing to undo.
    table->selectRow(0);
    QVERIFY(!driver.Find<QPushButton>("historyRestore")->isEnabled());
    operation->setCurrentIndex(0);
    QCOMPARE(history->Model()->rowCount(), 2);

    // The write: its radio's timeline, its settings before and after, and the way back.
    table->selectRow(0);
    auto *timeline = driver.Find<QListWidget>("historyTimeline");
    QCOMPARE(timeline->count(), 2);
    QVERIFY(timeline->item(0)->text().contains("snapshot"));
    QVERIFY(timeline->item(1)->text().contains("written and verified"));
    const QString detail = driver.Find<QPlainTextEdit>("historyDetail")->toPlainText();
    QVERIFY2(detail.contains(QRegularExpression("\\* channel\\s+20\\s+33")), qPrintable(detail));
    QVERIFY2(!detail.contains("encryption_key "), qPrintable(detail));
    QVERIFY(driver.ShotIfAsked("history-02-HistoryPage-selected"));

    QTemporaryDir dir;
    QVERIFY(history->ExportCsv(dir.filePath("events.csv")));
    QFile csv(dir.filePath("events.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    QCOMPARE(lines.size(), 4); // header, two events, the last line ending
    QVERIFY(lines[0].startsWith("id,time,station"));

    DRIVE(driver.WaitForEnabled("historyRestore"));
    DRIVE(driver.Click("historyRestore"));
    DRIVE(driver.WaitForPage("DownloadSplash"));
    DRIVE(driver.Forward("FindCloneDevicesPage"));
    DRIVE(driver.SelectRadio("bench"));
    DRIVE(driver.Forward("DownloadFinish"));
    auto *restore = qobject_cast<DownloadFinishContent *>(driver.Content());
    QVERIFY(restore);
    QVERIFY2(restore->Profile(), qPrintable(restore->Refusal()));
    QCOMPARE(restore->Profile()->RfChannel(), 20u);
    QVERIFY(driver.ShotIfAsked("history-03-DownloadFinish-fromHistory"));
    DRIVE(driver.WaitForEnabled("saveBtn"));
    QSignalSpy written(restore, &BaseConfigContent::RadioWritten);
    DRIVE(driver.Click("saveBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 120000);
    QCOMPARE(static_cast<unsigned char>(driver.Image("bench")[0x40]), 20);

    // The restore is in the ledger too, as a restore.
    Ledger::Filter restores;
    restores.operation = Ledger::opRestore;
    const QList<LedgerEvent> done = Ledger::Default().Find(restores);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0].outcome, QString("written and verified"));
}

WIZARD_TEST_MAIN(HistoryPageTest)
#include "HistoryPageTest.moc"
