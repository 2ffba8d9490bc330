// SPDX-License-Identifier: GPL-3.0-or-later
// Duplicate, complement, working radio, back-up and restore, clicked through the
// real main window over simulated radios: what each radio's memory holds afterwards
// and what a refused profile leaves untouched.
#include "config/BaseConfigContent.h"
#include <tunewright/engine/CloneRules.h>
#include "frame/Workflow.h"
#include "clone/CloneSourceSummaryContent.h"
#include "DeviceFactory.h"
#include <tunewright/engine/DevicesFound.h>
#include "backup/DownloadFinishContent.h"
#include "FileSelector.h"
#include "LoggerTS.h"
#include "MirelDevice.h"
#include <tunewright/engine/ProfileStore.h>
#include "TestRadios.h"
#include "backup/UploadFinishContent.h"
#include "WizardDriver.h"

#include "BaseWizardPage.h"
#include "NavigationContainer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// Drives the wizard's clone, back-up and restore paths end to end over simulated radios. Each test
// starts its radios through a local WizardDriver, opens the window and steps from page to page by
// name; tests that write, or must not write, also read radio memory images before and after and
// compare them. Two helpers chain the shared opening steps, from the main menu to an overview page
// and on to the scan page. Radios start before the window opens, reference images are taken before
// any save, and a test that moves from one radio to another unplugs the first before plugging in
// the second.
class CloneWorkflowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot ending in _data with the slot of the same name without it and runs that
    // one once per row, so the two names must stay in step.
    void duplicateAndComplement_data();
    void duplicateAndComplement();
    void workingClientLeadsToNetworkSetup();
    void backUpThenRestoreOntoAnotherRadio();
    void refusedProfilesWriteNothing();
    void backAndContinueStayInTheWorkflow_data();
    void backAndContinueStayInTheWorkflow();
    void duplicateTargetPanelNamesItsRole();

private:
    // From the main menu to the overview page of the clone operation `choice`.
    bool ToCloneOverview(WizardDriver &driver, const QString &choice, const QString &overview);
    // On from there to the scan page, where `radio` is selected.
    bool PickCloneSource(WizardDriver &driver, const QString &choice, const QString &overview, const QString &radio);
    // Folders are keyed by the bare model number, without the family letters: TQ6620 and PK6620
    // radios both use 6620, which is what lets one be restored from the other's profile.
    static QString UsersFolderOf(const QString &model) { return ProfileStore::UsersFolder() + "/" + model; }
};

bool CloneWorkflowTest::ToCloneOverview(WizardDriver &driver, const QString &choice, const QString &overview)
{
    // The steps are joined by &&, so the first failure stops the chain and the wizard stays where
    // it broke. The main menu must be showing, since the first click looks for its clone entry.
    return driver.Click("clone") && driver.Forward("CloneDecisionPage") && driver.Click(choice) &&
           driver.Forward(overview);
}

bool CloneWorkflowTest::PickCloneSource(WizardDriver &driver, const QString &choice, const QString &overview,
                                        const QString &radio)
{
    // The scan page must be reached before the selection, because the radio is picked from what
    // that page lists.
    return ToCloneOverview(driver, choice, overview) && driver.Forward("FindCloneDevicesPage") &&
           driver.SelectRadio(radio);
}

void CloneWorkflowTest::duplicateAndComplement_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("sourceRole");
    QTest::addColumn<QString>("targetRole");
    QTest::addColumn<int>("expectedRole"); // ParametersList::Role
    QTest::addColumn<int>("broadcast");    // -1: the source's own
    // Same convention as the broadcast column: 1 expects it on, 0 expects it off, and -1 expects
    // whatever the source holds.
    QTest::addColumn<int>("autoDestination");
    // A duplicate takes over the source's role, so the target, which starts as a server, must end
    // as a client (0). Both -1 values then compare against the source.
    QTest::newRow("duplicate a client") << "copy"
                                        << "TQ6620"
                                        << "client"
                                        << "server" << 0 << -1 << -1;
    // The complement of a server is a client, so role 0 is expected although both radios start as
    // servers. Broadcast off and auto destination on are fixed expectations here, whatever the
    // source holds.
    QTest::newRow("complement a server") << "complement"
                                         << "TQ6620"
                                         << "server"
                                         << "server" << 0 << 0 << 1;
    // A peer's complement is again a peer (2), with broadcast and auto destination the other way
    // round from the server row.
    QTest::newRow("complement a peer") << "complement"
                                       << "TQ6680"
                                       << "peer"
                                       << "peer" << 2 << 1 << 0;
}

void CloneWorkflowTest::duplicateAndComplement()
{
    QFETCH(QString, choice);
    QFETCH(QString, model);
    QFETCH(QString, sourceRole);
    QFETCH(QString, targetRole);
    QFETCH(int, expectedRole);
    QFETCH(int, broadcast);
    QFETCH(int, autoDestination);

    WizardDriver driver;
    // The two radios differ in system ID, channel and baud rate, so a later match can only come
    // from the write: 3 must become 77, 20 must become 35 and 57600 must become 115200. The target
    // starts unplugged so that the first scan is about the source.
    DRIVE(driver.StartRadios(
        {WizardDriver::Radio("source", model, 115200, {"role=" + sourceRole, "sysid=77", "channel=35"}),
         WizardDriver::Radio("target", model, 57600, {"role=" + targetRole, "sysid=3", "channel=20", "plugged=no"})}));
    const std::unique_ptr<MirelDevice> source = Decode(driver.Image("source"));
    // Taken before anything is written; it is the reference for what the write must leave alone.
    const std::unique_ptr<MirelDevice> targetBefore = Decode(driver.Image("target"));
    // Both pointers are dereferenced further down, so an image that does not decode ends the test
    // here.
    QVERIFY(source && targetBefore);
    DRIVE(driver.OpenWindow());
    DRIVE(driver.Forward("ControlPage"));
    DRIVE(PickCloneSource(driver, choice, "CloneSplashPage", "source"));
    DRIVE(driver.Forward("CloneSourceSummaryPage"));
    DRIVE(driver.Forward("CloneTargetSetupPage"));
    // The source has to be on record before it is unplugged, because the target is configured from
    // it afterwards.
    QCOMPARE(driver.Found()->Sources().size(), 1);
    // The source's snapshot, as text and as a profile, in the log folder (the working
    // folder is the program's resource folder).
    const QDir logs(QString::fromStdString(LoggerTS::Instance().LogPath()));
    // The file names end in Server for every row, also when the source is a client or a peer.
    QVERIFY(!logs.entryList({"*Server.txt"}).isEmpty());
    QVERIFY(!logs.entryList({"*Server.prf"}).isEmpty());

    // Source and target take turns, so the second scan cannot pick up the source again.
    DRIVE(driver.Unplug("source"));
    DRIVE(driver.Plug("target"));
    DRIVE(driver.Forward("FindCloneDevicesPage"));
    DRIVE(driver.SelectRadio("target"));
    DRIVE(driver.WaitForPage("FindCloneDevicesPage"));
    DRIVE(driver.Forward("CloneTargetConfigPage"));
    // The button becomes enabled some time after the page appears, so the test waits instead of
    // checking once.
    DRIVE(driver.WaitForEnabled("saveBtn"));
    QCOMPARE(driver.Find<QPushButton>("saveBtn")->text(), QString("Save To Device"));
    // The cast gives null when the current page holds another kind of content, and the check below
    // stops the test before the spy is attached to it.
    auto *content = qobject_cast<BaseConfigContent *>(driver.Content());
    QVERIFY(content);
    // The spy must be connected before the click; a signal sent earlier than that would not be
    // counted.
    QSignalSpy written(content, &BaseConfigContent::RadioWritten);
    DRIVE(driver.Click("saveBtn"));
    // The macro keeps the event loop turning while it polls, for up to two minutes, so the write
    // can proceed. The count of exactly 1 also catches a write reported twice.
    QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 120000);
    // The image is read back only after the write has been reported and the page lets the user go
    // on.
    DRIVE(driver.WaitForRightEnabled(true));

    const std::unique_ptr<MirelDevice> target = Decode(driver.Image("target"));
    QVERIFY(target);
    QCOMPARE(CloneRules::RoleOf(*target), expectedRole);
    QCOMPARE(target->SystemId(), 77u);
    QCOMPARE(target->RfChannel(), 35u);
    QCOMPARE(target->BaudRate(), source->BaudRate());
    // A negative column value selects the source's own setting. Otherwise the number is turned
    // into a bool: 1 == 1 expects true, 0 == 1 expects false.
    QCOMPARE(target->Broadcast(), broadcast < 0 ? source->Broadcast() : broadcast == 1);
    QCOMPARE(target->AutoDestination(), autoDestination < 0 ? source->AutoDestination() : autoDestination == 1);
    // The target is still itself.
    QCOMPARE(target->MacAddress(), targetBefore->MacAddress());
    QCOMPARE(target->Identity(), targetBefore->Identity());

    DRIVE(driver.Forward("ConfigurationSummaryPage"));
    // The written radio has joined the set as its one target by the time the summary is shown.
    QCOMPARE(driver.Found()->Targets().size(), 1);
}

void CloneWorkflowTest::workingClientLeadsToNetworkSetup()
{
    WizardDriver driver;
    // A single radio is enough: this path reads a working client and ends at the network setup
    // question, with nothing to write.
    DRIVE(driver.StartRadios({WizardDriver::Radio("working", "TQ6620", 115200, {"role=client"})}));
    DRIVE(driver.OpenWindow());
    DRIVE(driver.Forward("ControlPage"));
    DRIVE(ToCloneOverview(driver, "copy", "CloneSplashPage"));
    // The working-radio overview is where this workflow starts; no menu row reaches it, so the
    // workflow is set as that page sets it.
    driver.Wizard()->Navigator().workflow = wfCloneWorkingRadio;
    DRIVE(driver.Forward("FindCloneDevicesPage"));
    DRIVE(driver.SelectRadio("working"));
    DRIVE(driver.Forward("CloneSourceSummaryPage"));
    auto *content = qobject_cast<CloneSourceSummaryContent *>(driver.Content());
    QVERIFY(content);
    // In this workflow the summary page carries no device block, unlike a clone, where the source
    // is about to be copied.
    QCOMPARE(content->DeviceHtml(), QString());
    DRIVE(driver.Forward("FirstTimeDecisionPage"));
    // The enum is cast because QCOMPARE wants the same type on both sides. The workflow must
    // survive the page changes, since later pages depend on it.
    QCOMPARE(driver.Wizard()->Navigator().workflow, int(wfCloneWorkingRadio));
    // The radio was read for its settings alone and must not linger as a clone source when the
    // network setup begins.
    QVERIFY(driver.Found()->Sources().isEmpty());
}

void CloneWorkflowTest::backUpThenRestoreOntoAnotherRadio()
{
    WizardDriver driver;
    // The radios differ in family, role, system ID, channel and baud rate, so each restored value
    // can be told from what the spare held before.
    DRIVE(driver.StartRadios(
        {WizardDriver::Radio("bench", "TQ6620", 115200, {"role=server", "sysid=42", "channel=33"}),
         WizardDriver::Radio("spare", "PK6620", 57600, {"role=client", "sysid=5", "channel=21", "plugged=no"})}));
    const std::unique_ptr<MirelDevice> bench = Decode(driver.Image("bench"));
    const std::unique_ptr<MirelDevice> spareBefore = Decode(driver.Image("spare"));
    QVERIFY(bench && spareBefore);
    DRIVE(driver.OpenWindow());

    // Back-up: the profile lands in the model's folder, named after the MAC address.
    DRIVE(driver.Forward("ControlPage"));
    // Measured on the control page and used as the reference for every later size check, after
    // both the back-up and the restore.
    const QSize windowSize = driver.Window()->size();
    DRIVE(PickCloneSource(driver, "backup", "UploadSetup", "bench"));
    DRIVE(driver.Forward("UploadFinish"));
    // The page fits the window; it does not push it taller.
    QTRY_COMPARE(driver.Window()->size(), windowSize);
    auto *upload = qobject_cast<UploadFinishContent *>(driver.Content());
    QVERIFY(upload);
    QCOMPARE(upload->Selector()->FullPath(), UsersFolderOf("6620"));
    DRIVE(driver.WaitForEnabled("saveBtn"));
    QCOMPARE(driver.Find<QPushButton>("saveBtn")->text(), QString("Back Up"));
    DRIVE(driver.Click("saveBtn"));
    // The path is worked out from the MAC address read before the back-up, so the test does not
    // rely on the page to say where the file is.
    const QString profile = UsersFolderOf("6620") + "/" + ProfileStore::FileNameFor(QString(), bench->MacAddress());
    QTRY_VERIFY(QFile::exists(profile));
    // Loading goes through the store with the model given, and the result carries either a device
    // or the reason there is none.
    const ProfileStore::LoadResult saved = ProfileStore::Load(profile, "6620");
    QVERIFY2(saved.device, qPrintable(saved.reason));
    // Whole memory images are compared in their text form, so one changed byte anywhere in the
    // profile fails the test.
    QCOMPARE(QByteArray(static_cast<QString>(*saved.device).toLatin1()),
             QByteArray(static_cast<QString>(*bench).toLatin1()));
    // The new file must show in the list at once, without leaving the page and coming back.
    QVERIFY(upload->Selector()->Files().contains(QFileInfo(profile).fileName()));
    // The result says where the profile went, in a pane that shows it whole.
    QVERIFY2(upload->Status().contains("saved to") && upload->Status().contains(QDir::toNativeSeparators(profile)),
             qPrintable(upload->Status()));
    QVERIFY(driver.ShotIfAsked("backUpThenRestoreOntoAnotherRadio-backed-up"));
    auto *status = upload->findChild<QTextEdit *>("status");
    // A hidden pane has no visible scroll bar either, so the check below means something only once
    // the pane is known to be shown.
    QVERIFY(status && !status->isHidden());
    QTRY_VERIFY2(!status->verticalScrollBar()->isVisible(),
                 qPrintable(QString("status pane %1 high").arg(status->height())));
    QCOMPARE(driver.Window()->size(), windowSize);
    DRIVE(driver.Forward("ControlPage"));

    // Restore onto a PK6620: same model folder, the profile's settings, the radio's own identity.
    DRIVE(driver.Unplug("bench"));
    DRIVE(driver.Plug("spare"));
    DRIVE(PickCloneSource(driver, "restore", "DownloadSplash", "spare"));
    DRIVE(driver.Forward("DownloadFinish"));
    auto *restore = qobject_cast<DownloadFinishContent *>(driver.Content());
    QVERIFY(restore);
    QCOMPARE(restore->Selector()->FullPath(), UsersFolderOf("6620"));
    // One copy of the list serves the check, its failure text and the row lookup below, so all
    // three speak of the same state.
    const QStringList listed = restore->Selector()->Files();
    QVERIFY2(listed.contains(QFileInfo(profile).fileName()), qPrintable(listed.join(',')));
    auto *list = restore->Selector()->findChild<QListWidget *>();
    QVERIFY(list);
    // The position in the file list is used as the row number, which relies on both having the
    // same order. Making the row current is what loads the profile.
    list->setCurrentRow(listed.indexOf(QFileInfo(profile).fileName()));
    // The refusal is printed on failure, since it tells why no profile was accepted.
    QVERIFY2(restore->Profile(), qPrintable(restore->Refusal()));
    DRIVE(driver.WaitForEnabled("saveBtn"));
    QSignalSpy written(restore, &BaseConfigContent::RadioWritten);
    DRIVE(driver.Click("saveBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 120000);
    DRIVE(driver.WaitForRightEnabled(true));
    QVERIFY(driver.ShotIfAsked("backUpThenRestoreOntoAnotherRadio-restored"));
    auto *restored = restore->findChild<QTextEdit *>("status");
    QVERIFY(restored && !restored->isHidden());
    QTRY_VERIFY2(!restored->verticalScrollBar()->isVisible(),
                 qPrintable(QString("status pane %1 high").arg(restored->height())));
    QCOMPARE(driver.Window()->size(), windowSize);

    const std::unique_ptr<MirelDevice> spare = Decode(driver.Image("spare"));
    QVERIFY(spare);
    QCOMPARE(spare->SystemId(), 42u);
    QCOMPARE(spare->RfChannel(), 33u);
    QCOMPARE(spare->Mode(), false); // a server now, like the profile
    QCOMPARE(spare->MacAddress(), spareBefore->MacAddress());
    QCOMPARE(spare->Identity(), spareBefore->Identity());
    // The profile came from a TQ6620, so a family copied along with the settings would show here.
    QCOMPARE(spare->Family(), std::string("PK6620"));
    // The profile's rate: the spare was reset and found again at 115200 baud.
    QCOMPARE(spare->BaudRate(), std::string("115200"));
    // This is the program's own record of the port, as a number, while the line above checks the
    // text held in the radio's memory. Both must have moved from 57600.
    QCOMPARE(driver.Found()->FoundDevice(driver.PortPath("spare"))->SerialSets().Baud(), 115200);
    DRIVE(driver.Forward("ControlPage"));
    // Returning to the main menu forgets the radios, so the next workflow starts from an empty
    // set.
    QCOMPARE(driver.Found()->Count(), 0);
}

void CloneWorkflowTest::refusedProfilesWriteNothing()
{
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("server", "TQ6620", 115200, {"role=server", "sysid=9"}),
                              WizardDriver::Radio("peer", "TQ6680", 115200, {"role=peer", "sysid=60"})}));
    // Kept as raw bytes for the comparison that ends the test.
    const QByteArray serverImage = driver.Image("server");
    const std::unique_ptr<MirelDevice> peer = Decode(driver.Image("peer"));
    QVERIFY(peer);
    // In the server's model folder: a peer's profile, and a profile of the right model cut short.
    const QString folder = ProfileStore::ModelFolder("6620");
    QString error;
    // The 6680 peer's profile is put into the 6620 folder on purpose. Both files are in place
    // before the window opens, so the restore page meets them when it builds its list.
    QVERIFY2(ProfileStore::Save(*peer, folder + "/peer.prf", error), qPrintable(error));
    const std::unique_ptr<MirelDevice> server = Decode(serverImage);
    QVERIFY(server);
    // The profile's text form is rows of byte pairs. For the cut below, the search starts at size
    // - 2 to skip a newline in the last position; the newline it finds ends the row before, and
    // three characters go from just after it.
    QByteArray damaged = static_cast<QString>(*server).toLatin1();
    // One pair short in the last row: the part number still reads, the image does not.
    damaged.remove(damaged.lastIndexOf('\n', damaged.size() - 2) + 1, 3);
    {
        // The inner block closes the file, and so flushes it, before the restore page reads it.
        QFile file(folder + "/damaged.prf");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    DRIVE(driver.OpenWindow());
    DRIVE(driver.Forward("ControlPage"));
    DRIVE(PickCloneSource(driver, "restore", "DownloadSplash", "server"));
    DRIVE(driver.Forward("DownloadFinish"));
    auto *restore = qobject_cast<DownloadFinishContent *>(driver.Content());
    QVERIFY(restore);
    // Another model's profile is not offered; the damaged one is listed greyed with its reason,
    // and cannot be chosen.
    QVERIFY(!restore->Selector()->Files().contains("peer.prf"));
    QVERIFY(restore->Selector()->Files().contains("damaged.prf"));
    QCOMPARE(restore->Selector()->RefusedFiles(), QStringList{"damaged.prf"});
    QVERIFY2(restore->Selector()->RefusalOf("damaged.prf").contains("malformed"),
             qPrintable(restore->Selector()->RefusalOf("damaged.prf")));
    auto *list = restore->Selector()->findChild<QListWidget *>();
    const QListWidgetItem *greyed = list->item(restore->Selector()->Files().indexOf("damaged.prf"));
    // The item lacks the enabled flag, so a user's click cannot make it the choice; the text check
    // below looks for the reason in the row itself.
    QVERIFY(!(greyed->flags() & Qt::ItemIsEnabled));
    QVERIFY2(greyed->text().contains("malformed"), qPrintable(greyed->text()));
    // Setting the row from code bypasses the mouse, and even then no profile may be taken.
    list->setCurrentRow(restore->Selector()->Files().indexOf("damaged.prf"));
    QVERIFY(!restore->Profile());
    // Landing on a greyed row counts as no choice at all, so it leaves no refusal message. Naming
    // the file directly, as below, does.
    QVERIFY(restore->Refusal().isEmpty());
    QVERIFY(driver.ShotIfAsked("refusedProfilesWriteNothing-06-DownloadFinish-greyed"));
    // Named directly, it is refused with its reason.
    restore->OnProfileSelected("damaged.prf");
    QVERIFY(!restore->Profile());
    QVERIFY2(restore->Refusal().contains("damaged.prf") && restore->Refusal().contains("malformed"),
             qPrintable(restore->Refusal()));
    const QString status = restore->Status();
    QVERIFY2(status.contains("damaged.prf"), qPrintable(status));
    // With Save disabled the page offers no way to write, which is the state a refusal has to
    // leave.
    QVERIFY(!driver.Find<QPushButton>("saveBtn")->isEnabled());
    // The replaced table shows once its queued show runs, before the picture.
    QVERIFY(driver.ShotIfAsked("refusedProfilesWriteNothing-07-DownloadFinish-refused"));

    // Even named directly, the peer's profile is refused for this radio.
    restore->OnProfileSelected("peer.prf");
    QVERIFY(!restore->Profile());
    QVERIFY2(restore->Refusal().contains("peer.prf"), qPrintable(restore->Refusal()));
    QVERIFY(!driver.Find<QPushButton>("saveBtn")->isEnabled());
    // The radio's memory must be byte for byte what it was at the start. Hex text makes a
    // difference readable in the failure output.
    QCOMPARE(driver.Image("server").toHex(), serverImage.toHex());
}

void CloneWorkflowTest::backAndContinueStayInTheWorkflow_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("overview");
    QTest::addColumn<QString>("finish");
    // Each row names the overview and finish pages of one workflow. The scan page between them is
    // shared, which is why the way back and forth has to be tested for both.
    QTest::newRow("back-up") << "backup"
                             << "UploadSetup"
                             << "UploadFinish";
    QTest::newRow("restore") << "restore"
                             << "DownloadSplashPage"
                             << "DownloadFinish";
}

// Back from the finish page to the scan and Continue again lands on the same finish page;
// Back from that scan returns to the workflow's own overview.
void CloneWorkflowTest::backAndContinueStayInTheWorkflow()
{
    QFETCH(QString, choice);
    QFETCH(QString, overview);
    QFETCH(QString, finish);

    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("bench", "TQ6620", 115200, {"role=server"})}));
    DRIVE(driver.OpenWindow());
    DRIVE(driver.Forward("ControlPage"));
    DRIVE(PickCloneSource(driver, choice, overview, "bench"));
    DRIVE(driver.Forward(finish));
    // The second round starts from a finish page that was itself reached by going back and on
    // again, so a workflow lost on the first return would show here.
    for (int round = 0; round < 2; ++round) {
        DRIVE(driver.Backward("FindCloneDevicesPage"));
        // The radio is selected again after each Back, before moving on.
        DRIVE(driver.SelectRadio("bench"));
        DRIVE(driver.Forward(finish));
    }
    DRIVE(driver.Backward("FindCloneDevicesPage"));
    // The scan page serves several workflows, so Back must lead to the overview this one came
    // from.
    DRIVE(driver.Backward(overview));
}

// The duplicate's target page names the target's role in its device panel.
void CloneWorkflowTest::duplicateTargetPanelNamesItsRole()
{
    WizardDriver driver;
    // The roles differ on purpose: Server in the panel can only describe the target, because the
    // source is a client.
    DRIVE(driver.StartRadios({WizardDriver::Radio("source", "TQ6620", 115200, {"role=client"}),
                              WizardDriver::Radio("target", "TQ6620", 115200, {"role=server", "plugged=no"})}));
    DRIVE(driver.OpenWindow());
    DRIVE(driver.Forward("ControlPage"));
    DRIVE(PickCloneSource(driver, "copy", "CloneSplashPage", "source"));
    DRIVE(driver.Forward("CloneSourceSummaryPage"));
    DRIVE(driver.Forward("CloneTargetSetupPage"));
    DRIVE(driver.Unplug("source"));
    DRIVE(driver.Plug("target"));
    DRIVE(driver.Forward("FindCloneDevicesPage"));
    DRIVE(driver.SelectRadio("target"));
    DRIVE(driver.Forward("CloneTargetConfigPage"));
    auto *help = driver.Content()->findChild<QTextEdit *>("helpText");
    QVERIFY(help);
    // Read before anything is saved, so the panel still describes the target's present role and
    // not the one it is about to receive.
    const QString panel = help->toPlainText();
    // The label and the value may be separated by line breaks or blanks in the plain text, so the
    // pattern accepts any run of white space.
    QVERIFY2(panel.contains(QRegularExpression("Role\\s+Server")), qPrintable(panel));
    // A percent sign left in the text would be a template placeholder that was not filled in.
    QVERIFY2(!panel.contains('%'), qPrintable(panel));
}

// Supplies the program's main. The moc file included after it is needed because a Q_OBJECT class
// is defined in this source file and not in a header.
WIZARD_TEST_MAIN(CloneWorkflowTest)

#include "CloneWorkflowTest.moc"
