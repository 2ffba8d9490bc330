// SPDX-License-Identifier: GPL-3.0-or-later
// The fleet station page over four simulated radios: reached from the main menu, a plan
// chosen in its file dialog and Start pressed once; every radio is then written and
// verified without another click, one of them plugged in only after Start, while the page
// keeps the user from leaving; the plan's fifth slot stays waiting; the acceptance report
// is previewed and saved as a PDF. A plan with problems lists each with its line and
// cannot be started.
#include "BaseWizardPage.h"
#include "WizardDriver.h"
#include "fleet/FleetStationContent.h"
#include <tunewright/engine/FleetReport.h>
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/BackgroundStation.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// Drives the fleet page through WizardDriver against simulated radios. Each test starts its
// radios, walks to the page with ReachStation, supplies a plan written by WritePlan, and then
// checks the page's table, buttons and messages. The full run and the refused start also compare
// the radios' memory images, and both use the default ledger, which the test and the station
// share. The station works on its own thread, so whatever follows a click on Start or Stop is
// polled with a timeout instead of being checked once.
class FleetStationPageTest : public QObject
{
    Q_OBJECT

private slots:
    void fourRadiosAreProvisionedOnceStarted();
    void aPlanWithProblemsListsThemAndCannotStart();
    void aNetworkProvisionedUnderOtherSettingsIsRefusedWithTheWayOut();

private:
    static bool WritePlan(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        // Comparing the byte count makes a short write fail here instead of surfacing later as a
        // puzzling plan error.
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    static bool ReachStation(WizardDriver &driver)
    {
        // The steps depend on each other and && stops at the first failure: the menu must be open
        // before "fleet" is chosen, and that choice decides where Forward leads.
        return driver.OpenWindow() && driver.Forward("ControlPage") && driver.Click("fleet") &&
               driver.Forward("FleetStationPage");
    }
};

void FleetStationPageTest::fourRadiosAreProvisionedOnceStarted()
{
    WizardDriver driver;
    // All four start on channel 33 while the plan asks for 20, so the channel shows later whether
    // a radio was really written. The last one starts unplugged.
    DRIVE(driver.StartRadios(
        {WizardDriver::Radio("base", "TQ6620", 115200, {"mac=0a1b2c3d4e11", "channel=33"}),
         WizardDriver::Radio("well1", "TQ6620", 115200, {"mac=0a1b2c3d4e12", "channel=33"}),
         WizardDriver::Radio("well2", "TQ6620", 115200, {"mac=0a1b2c3d4e13", "channel=33"}),
         WizardDriver::Radio("well3", "TQ6620", 115200, {"mac=0a1b2c3d4e14", "channel=33", "plugged=no"})}));
    DRIVE(ReachStation(driver));
    auto *content = qobject_cast<FleetStationContent *>(driver.Content());
    QVERIFY(content);
    QVERIFY(!driver.Find<QPushButton>("fleetStart")->isEnabled());

    QTemporaryDir dir;
    const QString plan = dir.filePath("bench-north.yaml");
    QVERIFY(WritePlan(plan, "network: bench-north\n"
                            "type: point-to-multipoint\n"
                            "system_id: 77\n"
                            "channel: 20\n"
                            "equipment_baud: 115200\n"
                            "parity: off\n"
                            "radios:\n"
                            "  - role: server\n"
                            "    label: BN-base\n"
                            "  - role: client\n"
                            "    count: 4\n"
                            "    label: BN-well-{n}\n"));
    DRIVE(driver.Click("fleetChoosePlan"));
    auto *dialog = driver.Find<QFileDialog>("fleetPlanDialog");
    QVERIFY(dialog);
    dialog->selectFile(plan);
    // QFileDialog declares accept() protected; calling it through QDialog compiles, and the
    // virtual call still runs the file dialog's own version.
    static_cast<QDialog *>(dialog)->accept();
    QTRY_VERIFY(content->PlanLoaded());
    QVERIFY2(content->PlanErrors().isEmpty(), qPrintable(content->PlanErrors().join('\n')));
    auto *slotTable = driver.Find<QTableWidget>("fleetSlots");
    // Five slots, four radios: one slot stays open.
    QCOMPARE(slotTable->rowCount(), 5);
    QCOMPARE(slotTable->item(0, FleetStationContent::colLabel)->text(), QString("BN-base"));
    // One server and four clients fill rows 0 to 4. The last row being BN-well-4 shows that {n}
    // counts the clients from 1, without the server.
    QCOMPARE(slotTable->item(4, FleetStationContent::colLabel)->text(), QString("BN-well-4"));
    QCOMPARE(slotTable->item(1, FleetStationContent::colRole)->text(), QString("Client"));
    QCOMPARE(content->StateText(2), QString("Waiting"));

    DRIVE(driver.Click("fleetStart"));
    QVERIFY(content->Station() && content->Station()->Running());
    // Half-written radios are what leaving now would leave behind.
    QVERIFY(!driver.Wizard()->IsLeftEnabled());
    // Reads the states afresh on each call, which lets the QTRY macros below poll it until the
    // count is reached.
    auto rowsIn = [&](const QString &state) {
        QList<int> rows;
        for (int i = 0; i < slotTable->rowCount(); ++i) {
            if (content->StateText(i) == state)
                rows << i;
        }
        return rows;
    };
    // Three is all that can be reached yet, with the fourth radio unplugged. The limit is in
    // milliseconds, so 300000 allows five minutes.
    QTRY_COMPARE_WITH_TIMEOUT(rowsIn("Verified").size(), 3, 300000);
    // A radio plugged in after Start is written without another click.
    DRIVE(driver.Plug("well3"));
    QTRY_COMPARE_WITH_TIMEOUT(rowsIn("Verified").size(), 4, 300000);
    QCOMPARE(rowsIn("Waiting").size(), 1);
    QVERIFY(driver.ShotIfAsked("fleet-01-FleetStationPage"));
    auto *progress = driver.Find<QProgressBar>("fleetProgress");
    // Progress is measured against the plan's slots, not the radios present: four done out of
    // five.
    QCOMPARE(progress->value(), 4);
    QCOMPARE(progress->maximum(), 5);
    // Each radio took a slot of its own, the server's among them.
    QVERIFY(rowsIn("Verified").contains(0));
    QStringList macs;
    for (int row : rowsIn("Verified"))
        macs << slotTable->item(row, FleetStationContent::colMac)->text();
    // If one radio had filled two slots, its address would collapse to a single entry and the
    // count would fall below 4.
    macs.removeDuplicates();
    QCOMPARE(macs.size(), 4);
    // Checks the simulated radios' memory itself, independent of what the page claims. The cast
    // keeps a byte above 127 from comparing as negative.
    for (const char *radio : {"base", "well1", "well2", "well3"})
        QCOMPARE(static_cast<unsigned char>(driver.Image(radio)[0x40]), 20);

    // The report reads what the station recorded.
    DRIVE(driver.Click("fleetPrintReport"));
    // The preview may not exist right after the click, so the pointer is tested before its
    // visibility on each poll.
    QTRY_VERIFY(content->Preview() && content->Preview()->isVisible());
    content->Preview()->close();
    const QString pdf = dir.filePath("report.pdf");
    QVERIFY2(content->SavePdf(pdf), qPrintable(content->Status()));
    QVERIFY(QFile(pdf).size() > 1000);
    if (!WizardDriver::ShotFolder().isEmpty()) {
        // The report's first page as a picture beside the pages' (poppler-utils).
        QProcess render;
        render.start("pdftoppm", {"-f", "1", "-l", "1", "-r", "100", "-png", "-singlefile", pdf,
                                  QDir(WizardDriver::ShotFolder()).filePath("fleet-03-AcceptanceReport")});
        // waitForFinished also returns false if the program could not be started. Since this runs
        // only when a picture folder is set, ordinary runs do not need pdftoppm.
        QVERIFY2(render.waitForFinished(60000) && render.exitCode() == 0, "pdftoppm did not draw the report");
    }
    const FleetReport report = FleetReport::Read(Ledger::Default(), "bench-north");
    // Read without the plan, the report has the four recorded slots; given the planned slots as
    // well, it also counts the fifth as Missing.
    QCOMPARE(report.Count(FleetReport::SlotState::Verified), 4);
    QCOMPARE(FleetReport::Read(Ledger::Default(), "bench-north", FleetReport::Planned(content->Station()->Plan()))
                 .Count(FleetReport::SlotState::Missing),
             1);

    DRIVE(driver.Click("fleetStop"));
    // Stop only asks the station to end. Leaving is checked after it has stopped, since the page
    // holds the user while it runs.
    QTRY_VERIFY_WITH_TIMEOUT(!content->Station()->Running(), 60000);
    QTRY_VERIFY(driver.Wizard()->IsLeftEnabled());
    DRIVE(driver.Backward("ControlPage"));
    // Back on the menu, another workflow can be chosen and continued.
    DRIVE(driver.Click("firstTimer"));
    DRIVE(driver.Forward("OneRadioWarningPage", 10000));
}

void FleetStationPageTest::aPlanWithProblemsListsThemAndCannotStart()
{
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("base", "TQ6620")}));
    DRIVE(ReachStation(driver));
    auto *content = qobject_cast<FleetStationContent *>(driver.Content());
    QVERIFY(content);
    QTemporaryDir dir;
    const QString plan = dir.filePath("two-servers.yaml");
    // The plan breaks more than one rule, with two servers and the label A used twice, so the test
    // can tell a full list of problems from one that ends at the first.
    QVERIFY(WritePlan(plan, "network: two-servers\n"
                            "type: point-to-multipoint\n"
                            "system_id: 77\n"
                            "channel: 20\n"
                            "equipment_baud: 9600\n"
                            "parity: off\n"
                            "radios:\n"
                            "  - role: server\n"
                            "    label: A\n"
                            "  - role: server\n"
                            "    label: A\n"));
    // Loading directly skips the file dialog and gives the result at once, so no polling is needed
    // here.
    QVERIFY(!content->LoadPlan(plan));
    const QStringList errors = content->PlanErrors();
    QVERIFY(errors.size() >= 2);
    // The path is escaped because characters such as the dot in ".yaml" have a meaning in a
    // pattern. A matching message starts with the path, a line number and a colon, as in
    // "two-servers.yaml:10: " after its folder.
    const QRegularExpression located("^" + QRegularExpression::escape(plan) + ":\\d+: ");
    for (const QString &error : errors)
        QVERIFY2(located.match(error).hasMatch(), qPrintable(error));
    // isVisibleTo asks whether the list would show whenever the content does, so the answer does
    // not depend on the window's own state.
    QVERIFY(driver.Find<QListWidget>("fleetPlanErrors")->isVisibleTo(content));
    QVERIFY(!driver.Find<QPushButton>("fleetStart")->isEnabled());
    QVERIFY(!driver.Find<QPushButton>("fleetPrintReport")->isEnabled());
    QCOMPARE(driver.Find<QTableWidget>("fleetSlots")->rowCount(), 0);
    QVERIFY(driver.ShotIfAsked("fleet-02-FleetStationPage-planProblems"));
}

void FleetStationPageTest::aNetworkProvisionedUnderOtherSettingsIsRefusedWithTheWayOut()
{
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("base", "TQ6620")}));
    DRIVE(ReachStation(driver));
    auto *content = qobject_cast<FleetStationContent *>(driver.Content());
    QVERIFY(content);
    QTemporaryDir dir;
    const QString plan = dir.filePath("south.yaml");
    QVERIFY(WritePlan(plan, "network: south\n"
                            "type: point-to-multipoint\n"
                            "system_id: 77\n"
                            "channel: 20\n"
                            "equipment_baud: 9600\n"
                            "radios:\n"
                            "  - role: server\n"
                            "    label: S-base\n"
                            "  - role: client\n"
                            "    label: S-well\n"));
    QVERIFY(content->LoadPlan(plan));
    // Another station began the network under other settings.
    QCOMPARE(Ledger::Default().Claim("south", "#plan", "0123 5"), QString("0123 5"));
    // Kept to prove below that the refusal came before anything was written to the radio.
    const QByteArray before = driver.Image("base");

    // Start is available because the plan itself is valid; the conflict lies in the ledger and
    // appears only once the station runs.
    DRIVE(driver.Click("fleetStart"));
    // The station's thread finds the refusal; the page shows it and can be left.
    QTRY_VERIFY_WITH_TIMEOUT(!content->Station()->Running(), 30000);
    const QStringList errors = content->PlanErrors();
    QVERIFY(!errors.isEmpty());
    // The refusal arrives through the same list as plan problems, and must name the plan file the
    // user has to edit.
    QVERIFY2(errors.first().contains("give it another name in " + plan), qPrintable(errors.join('\n')));
    QCOMPARE(content->Status(), QString("The station did not start: the reason is above."));
    QVERIFY(driver.Find<QLabel>("fleetPorts")->text().isEmpty());
    QVERIFY(driver.Find<QListWidget>("fleetPlanErrors")->isVisibleTo(content));
    // Start stays enabled and the page can be left, so a refusal is no dead end.
    QVERIFY(driver.Find<QPushButton>("fleetStart")->isEnabled());
    QVERIFY(driver.Wizard()->IsLeftEnabled());
    QCOMPARE(content->StateText(0), QString("Waiting"));
    QCOMPARE(driver.Image("base"), before);
    QVERIFY(driver.ShotIfAsked("fleet-04-FleetStationPage-refused"));
}

WIZARD_TEST_MAIN(FleetStationPageTest)
#include "FleetStationPageTest.moc"
