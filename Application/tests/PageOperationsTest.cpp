// SPDX-License-Identifier: GPL-3.0-or-later
// What the pages do around a switch: the workflow and position they set, the
// found-devices set they empty, the conditions the scan pages choose and the
// headers chosen by workflow.
#include <tunewright/engine/DevicesFound.h>
#include "frame/HtmlFile.h"
#include "finder/FindDevicesContent.h"
#include "NavigationContainer.h"
#include "Preferences.h"
#include "SerialSettings.h"
#include "TarsenHeader.h"
#include "TestRadios.h"
#include "WizardDriver.h"
#include "frame/WizardPage.h"
#include "frame/WizardPageFactory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The factory holds one set of found devices that the pages and the tests share. Whatever a test
// or page leaves in it is still there for the next data row, so each test that depends on its
// contents empties or refills it first.
DevicesFound &Found()
{
    return *WizardPageFactory::Instance()->Found();
}

// Two radios, one source and one target.
void FillSet()
{
    // Sources, targets and found radios are three separate lists, and each needs its own call to
    // be emptied before the new radios go in.
    DevicesFound &found = Found();
    found.ClearSources();
    found.ClearTargets();
    found.RemoveAll();
    for (auto [port, tail] : {std::pair<const char *, char>{"ttyS1", 1}, {"ttyS2", 2}, {"ttyS3", 3}, {"ttyS4", 4}})
        found.Add(SerialSettings(port), MakeRadio(port, "6620TQ0200R0101", tail), false);
    // Four radios were added, but the one made a source and the one made a target no longer count
    // as found, so Count() is 2 from here on. The expected numbers in the tables build on this
    // start: one source, one target, two devices.
    found.AddSource(found.FoundDevice("ttyS1"));
    found.AddTarget(found.FoundDevice("ttyS2"));
}

// The factory returns a bare pointer, and the unique_ptr makes the calling test its owner. The
// page is given the container by reference, so a test declares the container first, which makes it
// outlive the page when the locals are destroyed in reverse order.
std::unique_ptr<WizardPage> Page(const char *name, NavigationContainer &container)
{
    return std::unique_ptr<WizardPage>(WizardPageFactory::Instance()->CreatePage(name, container));
}

} // namespace

// Each test makes a page through the factory, sets workflow and workflowPos in a container, calls
// one of the steps of a page switch (OnEnter, FindTransition, OnExit, or Header and Content) and
// then looks at the container, the event or the shared set. Qt Test runs the slot whose name ends
// in _data first and then calls the slot of the same name once for each row. No window or driver
// is needed for this, since the pages are called directly.
class PageOperationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void leavingBackwardEmptiesTheSet_data();
    void leavingBackwardEmptiesTheSet();
    void headersByWorkflow_data();
    void headersByWorkflow();
    void cloneDecisionChoosesTheWorkflow_data();
    void cloneDecisionChoosesTheWorkflow();
    void networkTypeChoosesTheWorkflow_data();
    void networkTypeChoosesTheWorkflow();
    void firstScanTellsPeerRadiosApart_data();
    void firstScanTellsPeerRadiosApart();
    void scanConditions_data();
    void scanConditions();
    void restoreFinishHandsOnConditionOne();
    void scanEntryChoosesTheChecks_data();
    void scanEntryChoosesTheChecks();
    void entrySetsThePosition_data();
    void entrySetsThePosition();

private:
    // Scan titles are read from ./html; each test file holds its own name.
    QTemporaryDir m_pages;
    QString m_previousFolder;
};

// Qt Test calls this once before the first test. Every title file contains just its own name, so
// the text shown by a scan page tells which file it loaded. A page that asks for a title missing
// from this list would find no file.
void PageOperationsTest::initTestCase()
{
    QVERIFY(QDir(m_pages.path()).mkdir("html"));
    for (const char *name :
         {"FirstTimeSetupScanTitle", "DefaultPlaceHolder", "LoopbackFindRadioTitle", "PointToPointTargetScanTitle",
          "PeerToPeerTargetScanTitle", "PointToMultipointTargetScanTitle", "PeerToMultiTargetScanTitle",
          "CloneCopyTargetScanTitle", "CloneCopySourceScanTitle", "CloneComplementTargetScanTitle",
          "CloneComplementSourceScanTitle", "CloneSourceBackupScanTitle", "CloneSourceRestoreScanTitle"}) {
        QFile file(m_pages.path() + "/html/" + name + ".html");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write(name);
    }
    // The old folder has to be read before the change, because the path to the title files is
    // relative and the process has a single current folder.
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_pages.path());
}

// The temporary folder is deleted along with this object, so the process steps out of it first;
// some platforms refuse to remove a folder that is in use as the current one.
void PageOperationsTest::cleanupTestCase()
{
    QDir::setCurrent(m_previousFolder);
}

// The last three columns are what remains of one source, one target and two devices. A row with 1,
// 0, 0 keeps the source but drops the target and the found radios, and 0, 0, 0 means that the page
// emptied everything.
void PageOperationsTest::leavingBackwardEmptiesTheSet_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("workflow");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("sources");
    QTest::addColumn<int>("targets");
    QTest::addColumn<int>("devices");
    QTest::newRow("first scan") << "FindSourcesDevices" << 1 << 3 << 0 << 0 << 0;
    QTest::newRow("target scan, point-to-point") << "FindTargetDevices" << 4 << 4 << 1 << 0 << 0;
    QTest::newRow("target scan, peer-to-peer") << "FindTargetDevices" << 5 << 4 << 1 << 0 << 0;
    // In workflows 6 and 7 the target scan keeps the targets when it is left backward, while in 4
    // and 5 it drops them. The same page has to do both, so its clean-up depends on the workflow.
    QTest::newRow("target scan, multipoint") << "FindTargetDevices" << 6 << 4 << 1 << 1 << 0;
    QTest::newRow("target scan, multipeer") << "FindTargetDevices" << 7 << 4 << 1 << 1 << 0;
    QTest::newRow("clone source scan") << "FindCloneDevices" << 9 << 3 << 0 << 0 << 0;
    QTest::newRow("clone target scan") << "FindCloneDevices" << 10 << 4 << 1 << 0 << 0;
    QTest::newRow("back-up scan") << "FindCloneDevices" << 11 << 8 << 1 << 1 << 0;
    QTest::newRow("network type") << "FirstTimeDecision" << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("server set-up") << "PointToPointServerSetup" << 4 << 4 << 0 << 0 << 0;
    QTest::newRow("server configuration") << "PointToPointServerConfig" << 4 << 2 << 1 << 0 << 0;
    QTest::newRow("multipoint client configuration") << "PointToMultiClientConfig" << 6 << 2 << 1 << 1 << 0;
    // This row is the reverse of the target scans above: the source goes and the target stays.
    QTest::newRow("clone source summary") << "CloneSourceSummary" << 9 << 1 << 0 << 1 << 0;
    QTest::newRow("loopback scan keeps all") << "FindLoopbackDevice" << 14 << 3 << 1 << 1 << 2;
}

void PageOperationsTest::leavingBackwardEmptiesTheSet()
{
    QFETCH(QString, page);
    QFETCH(int, workflow);
    QFETCH(int, position);
    QFETCH(int, sources);
    QFETCH(int, targets);
    QFETCH(int, devices);
    NavigationContainer container;
    std::unique_ptr<WizardPage> current = Page(page.toLatin1().constData(), container);
    QVERIFY(current);
    // Filled after the page is created, so that the counts below show the effect of OnExit on a
    // known set.
    FillSet();
    container.workflow = workflow;
    container.workflowPos = position;
    TransitionEvent back(TransitionEvent::Backward, 0);
    current->OnExit(back);
    QCOMPARE(Found().Sources().size(), sources);
    QCOMPARE(Found().Targets().size(), targets);
    QCOMPARE(Found().Count(), devices);
}

// The header depends on workflow and position together for some pages. In workflow 9 the clone
// scan shows the source header at position 3, the target header at 4 and none at 5. An empty name
// stands for a banner without a file.
void PageOperationsTest::headersByWorkflow_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("workflow");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("header");
    QTest::newRow("clone scan, copy source")
        << "FindCloneDevices" << 9 << 3 << HtmlFile::Path("HeaderCloneCopySourceScan.html");
    QTest::newRow("clone scan, copy target")
        << "FindCloneDevices" << 9 << 4 << HtmlFile::Path("HeaderCloneCopyTargetScan.html");
    // Workflow 8 shares the source header of workflow 9, even though its position here is 1 and
    // not 3.
    QTest::newRow("clone scan, working radio")
        << "FindCloneDevices" << 8 << 1 << HtmlFile::Path("HeaderCloneCopySourceScan.html");
    QTest::newRow("clone scan, complement target")
        << "FindCloneDevices" << 10 << 2 << HtmlFile::Path("HeaderCloneComplementTargetScan.html");
    QTest::newRow("clone scan, back-up") << "FindCloneDevices" << 11 << 8
                                         << HtmlFile::Path("HeaderCloneBackupSummary.html");
    QTest::newRow("clone scan, restore") << "FindCloneDevices" << 12 << 10
                                         << HtmlFile::Path("HeaderCloneRestoreTargetComplete.html");
    QTest::newRow("clone scan, position 5") << "FindCloneDevices" << 9 << 5 << "";
    QTest::newRow("first scan, network") << "FindSourcesDevices" << 2 << 3
                                         << HtmlFile::Path("HeaderCloneCopySourceScan.html");
    QTest::newRow("first scan, other") << "FindSourcesDevices" << 1 << 3 << "";
    QTest::newRow("target scan, point-to-point")
        << "FindTargetDevices" << 4 << 4 << HtmlFile::Path("HeaderP2PServer.html");
    QTest::newRow("target scan, multipeer")
        << "FindTargetDevices" << 7 << 4 << HtmlFile::Path("HeaderPeerToMultipeerAddPeers.html");
    QTest::newRow("target scan, complement source")
        << "FindTargetDevices" << 10 << 3 << HtmlFile::Path("HeaderCloneComplementSourceScan.html");
    QTest::newRow("summary, peer-to-peer")
        << "ConfigurationSummary" << 5 << 7 << HtmlFile::Path("HeaderPeerToPeerComplete.html");
    QTest::newRow("summary, restore") << "ConfigurationSummary" << 12 << 7
                                      << HtmlFile::Path("HeaderCloneBackupSummary.html");
    QTest::newRow("summary, none") << "ConfigurationSummary" << 0 << 7 << "";
    QTest::newRow("clone splash, complement")
        << "ComplementClone" << 10 << 3 << HtmlFile::Path("HeaderCloneComplementSourceOverview.html");
    QTest::newRow("clone target set-up, copy")
        << "CloneTargetSetup" << 9 << 4 << HtmlFile::Path("HeaderCloneCopyTargetOverview.html");
    QTest::newRow("fixed header") << "PointToPointClientConfig" << 4 << 1 << HtmlFile::Path("HeaderP2PClient.html");
    // Even a page without a header must return a TarsenHeader, with an empty file name. A null
    // pointer or another widget type would fail the cast in the test.
    QTest::newRow("no header") << "Control" << 0 << 0 << "";
}

void PageOperationsTest::headersByWorkflow()
{
    QFETCH(QString, page);
    QFETCH(int, workflow);
    QFETCH(int, position);
    QFETCH(QString, header);
    NavigationContainer container;
    std::unique_ptr<WizardPage> current = Page(page.toLatin1().constData(), container);
    QVERIFY(current);
    // Set after the page is created and before Header() is called, so the page has to read the
    // container at the time of the call and can't settle the header in its constructor.
    container.workflow = workflow;
    container.workflowPos = position;
    // Header() returns a widget that the caller owns here. Being declared after the page, it is
    // destroyed before it.
    std::unique_ptr<QWidget> widget(current->Header());
    auto *banner = qobject_cast<TarsenHeader *>(widget.get());
    QVERIFY(banner);
    QCOMPARE(banner->File(), header);
}

// Going forward, the condition picks both workflow and position: 2 gives workflow 9 at position 3,
// and 3 gives workflow 10 at the same position. Going back resets the workflow to 0 but leaves the
// position, so the 6 in the last row is the starting value.
void PageOperationsTest::cloneDecisionChoosesTheWorkflow_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("workflow");
    QTest::addColumn<int>("position");
    QTest::newRow("back-up") << 1 << 0 << 11 << 8;
    QTest::newRow("restore") << 1 << 1 << 12 << 10;
    QTest::newRow("duplicate") << 1 << 2 << 9 << 3;
    QTest::newRow("complement") << 1 << 3 << 10 << 3;
    QTest::newRow("back to the menu") << 0 << 0 << 0 << 6;
}

void PageOperationsTest::cloneDecisionChoosesTheWorkflow()
{
    QFETCH(int, direction);
    QFETCH(int, condition);
    QFETCH(int, workflow);
    QFETCH(int, position);
    NavigationContainer container;
    std::unique_ptr<WizardPage> decision = Page("Clone", container);
    // No forward row expects 5 or 6, so a page that failed to write either value would be noticed.
    container.workflow = 5;
    container.workflowPos = 6;
    TransitionEvent event(direction, condition);
    decision->OnExit(event);
    QCOMPARE(container.workflow, workflow);
    QCOMPARE(container.workflowPos, position);
}

// The workflows don't follow the order of the conditions: 1 leads to 6 and 2 leads to 5. Condition
// 5 ends at 1, the same value that entering the page sets.
void PageOperationsTest::networkTypeChoosesTheWorkflow_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("workflow");
    QTest::newRow("point-to-point") << 0 << 4;
    QTest::newRow("point-to-multipoint") << 1 << 6;
    QTest::newRow("peer-to-peer") << 2 << 5;
    QTest::newRow("peer-to-multipeer") << 3 << 7;
    QTest::newRow("working radio") << 5 << 1;
}

void PageOperationsTest::networkTypeChoosesTheWorkflow()
{
    QFETCH(int, condition);
    QFETCH(int, workflow);
    NavigationContainer container;
    std::unique_ptr<WizardPage> decision = Page("FirstTimeDecision", container);
    // Starts at 3 so that the check after OnEnter proves a reset to 1. The page does not reset
    // every workflow: a start at 8 stays 8, as the table for entrySetsThePosition expects.
    container.workflow = 3;
    TransitionEvent arrive(TransitionEvent::Forward, 0);
    decision->OnEnter(arrive);
    QCOMPARE(container.workflow, 1);
    TransitionEvent event(TransitionEvent::Forward, condition);
    // This page chooses the workflow during FindTransition, whereas the Clone page tested above
    // does it in OnExit. Moving the choice from one step to the other would change which calls see
    // the new value.
    decision->FindTransition(event);
    QCOMPARE(container.workflow, workflow);
}

// The part number of the radio found decides the workflow: with a start at 1, the 6620 part leads
// to 2 and the 6680 part to 3. The next page is the same for both.
void PageOperationsTest::firstScanTellsPeerRadiosApart_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("workflow");
    QTest::newRow("TQ6620") << "6620TQ0200R0101" << 2;
    QTest::newRow("TQ6680") << "6680TQ0200R0101" << 3;
}

void PageOperationsTest::firstScanTellsPeerRadiosApart()
{
    QFETCH(QString, part);
    QFETCH(int, workflow);
    NavigationContainer container;
    std::unique_ptr<WizardPage> scan = Page("FindSourcesDevices", container);
    Found().RemoveAll();
    Found().Add(SerialSettings("ttyS1"), MakeRadio("ttyS1", part.toStdString(), 1), true);
    container.workflow = 1;
    // Condition 3 goes in and 0 has to come out: the page replaces the condition before the
    // lookup, and the caller sees the new value in its own event.
    TransitionEvent event(TransitionEvent::Forward, 3);
    QCOMPARE(QString(scan->FindTransition(event)->pageName), QString("FirstTimeDecision"));
    QCOMPARE(event.condition, 0);
    QCOMPARE(container.workflow, workflow);
    Found().RemoveAll();
}

// Each row names the page that has to follow, and the event always starts with condition 0. A
// different answer for the same page and direction therefore comes from the workflow and position.
// For the clone scan going forward, workflow 9 at position 3 leads to CloneSourceSummary and
// workflow 10 at position 4 to CloneTargetConfig.
void PageOperationsTest::scanConditions_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("workflow");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("next");
    QTest::newRow("target scan, point-to-point") << "FindTargetDevices" << 1 << 4 << 4 << "PointToPointServerConfig";
    QTest::newRow("target scan, peer-to-peer") << "FindTargetDevices" << 1 << 5 << 4 << "PeerToSecondPeerConfig";
    QTest::newRow("target scan back, multipoint") << "FindTargetDevices" << 0 << 6 << 4 << "PointToMultiAddClient";
    QTest::newRow("target scan back, multipeer") << "FindTargetDevices" << 0 << 7 << 4 << "PeerToMultiNextPeerSetup";
    QTest::newRow("clone scan, copy source") << "FindCloneDevices" << 1 << 9 << 3 << "CloneSourceSummary";
    QTest::newRow("clone scan, complement target") << "FindCloneDevices" << 1 << 10 << 4 << "CloneTargetConfig";
    QTest::newRow("clone scan, working radio") << "FindCloneDevices" << 1 << 8 << 3 << "CloneSourceSummary";
    QTest::newRow("clone scan, back-up") << "FindCloneDevices" << 1 << 11 << 8 << "UploadFinish";
    QTest::newRow("clone scan, restore") << "FindCloneDevices" << 1 << 12 << 10 << "DownloadFinish";
    QTest::newRow("clone scan back, restore") << "FindCloneDevices" << 0 << 12 << 10 << "DownloadSplash";
    QTest::newRow("first scan, multipoint client") << "FindSourcesDevices" << 1 << 6 << 3 << "PointToMultiClientConfig";
    QTest::newRow("first scan back, multipoint") << "FindSourcesDevices" << 0 << 6 << 3 << "PointToMultiAddClient";
    QTest::newRow("summary, point-to-point") << "ConfigurationSummary" << 1 << 4 << 7 << "PointToPointLoopbackSplash";
    QTest::newRow("summary back, multipoint") << "ConfigurationSummary" << 0 << 6 << 7 << "PointToMultiAddClient";
    QTest::newRow("summary back, multipeer") << "ConfigurationSummary" << 0 << 7 << 7 << "PeerToMultiNextPeerSetup";
    // Going back from the summary returns to the main menu in workflow 4, while workflows 6 and 7
    // go back to the page for one more client or peer.
    QTest::newRow("summary back, point-to-point") << "ConfigurationSummary" << 0 << 4 << 7 << "Control";
}

void PageOperationsTest::scanConditions()
{
    QFETCH(QString, page);
    QFETCH(int, direction);
    QFETCH(int, workflow);
    QFETCH(int, position);
    QFETCH(QString, next);
    NavigationContainer container;
    std::unique_ptr<WizardPage> current = Page(page.toLatin1().constData(), container);
    QVERIFY(current);
    // Radios left by an earlier test could influence the choice, as firstScanTellsPeerRadiosApart
    // shows for the first scan, so the set is emptied.
    Found().RemoveAll();
    container.workflow = workflow;
    container.workflowPos = position;
    TransitionEvent event(direction, 0);
    QCOMPARE(QString(current->FindTransition(event)->pageName), next);
}

void PageOperationsTest::restoreFinishHandsOnConditionOne()
{
    NavigationContainer container;
    std::unique_ptr<WizardPage> finish = Page("DownloadFinish", container);
    TransitionEvent event(TransitionEvent::Forward, 0);
    QCOMPARE(QString(finish->FindTransition(event)->pageName), QString("Control"));
    // The order matters. The lookup still needs condition 0 to reach Control, and OnExit then
    // writes 1 into the same event, which is what whoever handles the event next receives.
    finish->OnExit(event);
    QCOMPARE(event.condition, 1);
}

// What a scan page sets up on entry; -1 means the page leaves that finder option alone.
void PageOperationsTest::scanEntryChoosesTheChecks_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("workflow");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("direction");
    // The set starts with flags 7 in every row, so an expected 7 means the page left them as they
    // were. The target scan expects 49 in workflows 4 and 5 and 51 in 6 and 7, which is 49 with
    // the bit of value 2 added.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("entryFlag");
    QTest::addColumn<int>("single");
    QTest::addColumn<int>("sameModel");
    QTest::addColumn<QString>("title");
    QTest::newRow("first scan") << "FindSourcesDevices" << 1 << 3 << 1 << 32 << 1 << 1 << -1
                                << "FirstTimeSetupScanTitle";
    // Coming back to the first scan, or entering it in workflow 6, keeps the flags and the
    // selection mode. Entering it forward in workflow 1 sets both, as the row above expects.
    QTest::newRow("first scan, coming back")
        << "FindSourcesDevices" << 1 << 3 << 0 << 7 << 1 << -1 << -1 << "FirstTimeSetupScanTitle";
    QTest::newRow("source scan, multipoint")
        << "FindSourcesDevices" << 6 << 3 << 1 << 7 << 1 << -1 << -1 << "FirstTimeSetupScanTitle";
    QTest::newRow("target scan, point-to-point")
        << "FindTargetDevices" << 4 << 4 << 1 << 49 << -1 << 1 << -1 << "PointToPointTargetScanTitle";
    QTest::newRow("target scan, peer-to-peer")
        << "FindTargetDevices" << 5 << 4 << 1 << 49 << -1 << 1 << -1 << "PeerToPeerTargetScanTitle";
    QTest::newRow("target scan, multipoint")
        << "FindTargetDevices" << 6 << 4 << 1 << 51 << -1 << 1 << -1 << "PointToMultipointTargetScanTitle";
    // Direction 0 on purpose: the target scan sets its flags when it is entered backward too,
    // unlike the first scan.
    QTest::newRow("target scan, multipeer")
        << "FindTargetDevices" << 7 << 4 << 0 << 51 << -1 << 1 << -1 << "PeerToMultiTargetScanTitle";
    QTest::newRow("target scan, other workflow")
        << "FindTargetDevices" << 0 << 4 << 1 << 4 << -1 << -1 << -1 << "DefaultPlaceHolder";
    // For the clone scan, a source expects 33 and a target 17. The position that means source or
    // target differs by workflow: 3 and 4 in the workflow 9 rows, 1 and 2 in the workflow 10 rows.
    QTest::newRow("copy source") << "FindCloneDevices" << 9 << 3 << 1 << 33 << 1 << 1 << -1
                                 << "CloneCopySourceScanTitle";
    QTest::newRow("copy target") << "FindCloneDevices" << 9 << 4 << 1 << 17 << 1 << 1 << -1
                                 << "CloneCopyTargetScanTitle";
    QTest::newRow("complement source") << "FindCloneDevices" << 10 << 1 << 1 << 33 << 1 << 1 << -1
                                       << "CloneComplementSourceScanTitle";
    QTest::newRow("complement target") << "FindCloneDevices" << 10 << 2 << 1 << 17 << 1 << 1 << -1
                                       << "CloneComplementTargetScanTitle";
    // Back-up and restore switch the options off instead of leaving them: flags, single selection
    // and same model are all 0. These two rows are the only ones that expect the same-model option
    // to be written.
    QTest::newRow("back-up") << "FindCloneDevices" << 11 << 8 << 1 << 0 << 1 << 0 << 0 << "CloneSourceBackupScanTitle";
    QTest::newRow("restore") << "FindCloneDevices" << 12 << 10 << 1 << 0 << 1 << 0 << 0
                             << "CloneSourceRestoreScanTitle";
    QTest::newRow("loopback") << "FindLoopbackDevice" << 14 << 3 << 1 << 7 << -1 << -1 << -1
                              << "LoopbackFindRadioTitle";
}

void PageOperationsTest::scanEntryChoosesTheChecks()
{
    QFETCH(QString, page);
    QFETCH(int, workflow);
    QFETCH(int, position);
    QFETCH(int, direction);
    QFETCH(int, flags);
    QFETCH(int, entryFlag);
    QFETCH(int, single);
    QFETCH(int, sameModel);
    QFETCH(QString, title);
    NavigationContainer container;
    std::unique_ptr<WizardPage> scan = Page(page.toLatin1().constData(), container);
    QVERIFY(scan);
    container.workflow = workflow;
    container.workflowPos = position;
    Found().RemoveAll();
    Found().CheckFlags(7);
    // The content has to exist before OnEnter, because entering the page changes the finder
    // options and the title inside this widget.
    std::unique_ptr<QWidget> widget(scan->Content());
    auto *content = qobject_cast<FindDevicesContent *>(widget.get());
    QVERIFY(content);
    // Read before OnEnter so that a -1 in the table can be checked as unchanged from the widget's
    // own starting value, whatever that is.
    const bool entryBefore = content->FinderEntryFlag();
    const bool singleBefore = content->FinderSingleSelection();
    const bool sameModelBefore = content->FinderSameModelOnly();
    // Switched on first, so that finding it off after OnEnter is the work of the page.
    Preferences::Instance().DynamicPreferences(true);

    TransitionEvent event(direction, 0);
    scan->OnEnter(event);
    QCOMPARE(Found().CheckFlags(), flags);
    QCOMPARE(content->FinderEntryFlag(), entryFlag < 0 ? entryBefore : entryFlag == 1);
    QCOMPARE(content->FinderSingleSelection(), single < 0 ? singleBefore : single == 1);
    QCOMPARE(content->FinderSameModelOnly(), sameModel < 0 ? sameModelBefore : sameModel == 1);
    // The title file holds its own name as text, so comparing the text shows which file was
    // chosen.
    QCOMPARE(content->findChild<QTextEdit *>("title")->toPlainText(), title);
    // Preference changes wait while a scan page is current.
    QVERIFY(!Preferences::Instance().DynamicPreferences());
    TransitionEvent leave(TransitionEvent::Forward, 0);
    // Leaving the page switches dynamic preferences back on. The setting belongs to the whole
    // process, so a page that skipped this would leave it off for the code that runs afterwards.
    scan->OnExit(leave);
    QVERIFY(Preferences::Instance().DynamicPreferences());
}

// Workflow and position after entering a page, and what entering forward empties
// (the set starts with one source, one target, two radios and check flags 7).
void PageOperationsTest::entrySetsThePosition_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("workflow");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("workflowAfter");
    QTest::addColumn<int>("positionAfter");
    QTest::addColumn<int>("sources");
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("flags");
    QTest::newRow("main menu") << "Control" << 1 << 7 << 5 << 0 << 0 << 1 << 2 << 7;
    QTest::newRow("advanced menu") << "AdvancedDecision" << 1 << 7 << 5 << 0 << 0 << 1 << 2 << 7;
    QTest::newRow("advanced") << "Advanced" << 1 << 0 << 0 << 13 << 0 << 1 << 2 << 7;
    // Entered forward, this page empties the set and clears the flags; entered backward, as in the
    // next row, it keeps both. The workflow becomes 1 either way, and the position stays at what
    // it was, 0 or 3.
    QTest::newRow("one-radio warning") << "OneRadioWarning" << 1 << 0 << 0 << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("one-radio warning, coming back") << "OneRadioWarning" << 0 << 3 << 3 << 1 << 3 << 1 << 2 << 7;
    QTest::newRow("network type") << "FirstTimeDecision" << 1 << 3 << 3 << 1 << 3 << 1 << 2 << 7;
    QTest::newRow("network type, working radio") << "FirstTimeDecision" << 1 << 8 << 3 << 8 << 3 << 1 << 2 << 7;
    QTest::newRow("client configuration") << "PointToPointClientConfig" << 1 << 4 << 0 << 4 << 1 << 1 << 2 << 7;
    QTest::newRow("first peer of many") << "PeerToMultiFirstPeerConfig" << 1 << 7 << 0 << 7 << 1 << 1 << 2 << 7;
    QTest::newRow("server set-up") << "PointToPointServerSetup" << 1 << 4 << 1 << 4 << 4 << 1 << 2 << 7;
    QTest::newRow("server configuration") << "PointToPointServerConfig" << 1 << 4 << 4 << 4 << 2 << 1 << 2 << 7;
    QTest::newRow("multipoint client set-up") << "PointToMultiClientSetup" << 1 << 6 << 1 << 6 << 3 << 1 << 2 << 7;
    QTest::newRow("multipoint client") << "PointToMultiClientConfig" << 1 << 6 << 4 << 6 << 2 << 1 << 2 << 7;
    // The position is 4 after coming back from the summary at 7, the same as for the pages that
    // prepare the next target.
    QTest::newRow("one more client") << "PointToMultiAddClient" << 0 << 6 << 7 << 6 << 4 << 1 << 2 << 7;
    QTest::newRow("next peer set-up") << "PeerToMultiNextPeerSetup" << 1 << 7 << 1 << 7 << 4 << 1 << 2 << 7;
    QTest::newRow("next peer") << "PeerToMultiNextPeerConfig" << 1 << 7 << 4 << 7 << 2 << 1 << 2 << 7;
    QTest::newRow("summary") << "ConfigurationSummary" << 1 << 4 << 2 << 4 << 7 << 1 << 2 << 7;
    QTest::newRow("working radio overview") << "CloneSplashWorkingRadio" << 1 << 0 << 0 << 8 << 0 << 1 << 2 << 7;
    QTest::newRow("clone source summary") << "CloneSourceSummary" << 1 << 9 << 3 << 9 << 1 << 1 << 2 << 7;
    QTest::newRow("clone target set-up") << "CloneTargetSetup" << 1 << 9 << 1 << 9 << 4 << 1 << 2 << 7;
    // In workflow 10 the position moves from 3 to 4, but in workflow 11 it stays at 8, so this
    // page must check the workflow before it writes the position.
    QTest::newRow("clone target, copy") << "CloneTargetConfig" << 1 << 10 << 3 << 10 << 4 << 1 << 2 << 7;
    QTest::newRow("clone target, back-up") << "CloneTargetConfig" << 1 << 11 << 8 << 11 << 8 << 1 << 2 << 7;
    // Position 8 is set in both directions, but the set is emptied only on the way forward, so
    // coming back does not lose the radios already found.
    QTest::newRow("back-up set-up") << "UploadSetup" << 1 << 11 << 0 << 11 << 8 << 0 << 0 << 0;
    QTest::newRow("back-up set-up, coming back") << "UploadSetup" << 0 << 11 << 0 << 11 << 8 << 1 << 2 << 7;
    QTest::newRow("restore overview") << "DownloadSplash" << 1 << 12 << 0 << 12 << 10 << 1 << 2 << 7;
    QTest::newRow("restore set-up") << "DownloadSetup" << 1 << 12 << 0 << 12 << 10 << 0 << 0 << 0;
    QTest::newRow("restore finished") << "DownloadFinish" << 1 << 12 << 10 << 12 << 11 << 1 << 2 << 7;
    // Here the source and the found radios go but the flags stay at 7, unlike the set-up pages
    // above that clear the flags as well. The local loopback page below does the same.
    QTest::newRow("testing") << "Testing" << 1 << 0 << 0 << 0 << 0 << 0 << 0 << 7;
    QTest::newRow("loopback overview") << "PointToPointLoopbackSplash" << 1 << 4 << 7 << 4 << 3 << 1 << 2 << 7;
    // The switch to workflow 14 happens on this page and not on the overview before it, which
    // moves the position to 3 and keeps workflow 4.
    QTest::newRow("loopback, local radio") << "PointToPointLoopbackLocalSetup" << 1 << 4 << 7 << 14 << 3 << 0 << 0 << 7;
    QTest::newRow("loopback, remote radio")
        << "PointToPointLoopbackRemoteSetup" << 1 << 14 << 3 << 14 << 4 << 1 << 2 << 7;
    QTest::newRow("loopback test") << "PointToPointLoopback" << 1 << 14 << 4 << 14 << 7 << 1 << 2 << 7;
}

void PageOperationsTest::entrySetsThePosition()
{
    QFETCH(QString, page);
    QFETCH(int, direction);
    QFETCH(int, workflow);
    QFETCH(int, position);
    QFETCH(int, workflowAfter);
    QFETCH(int, positionAfter);
    QFETCH(int, sources);
    QFETCH(int, devices);
    QFETCH(int, flags);
    NavigationContainer container;
    container.workflow = workflow;
    container.workflowPos = position;
    std::unique_ptr<WizardPage> next = Page(page.toLatin1().constData(), container);
    QVERIFY(next);
    FillSet();
    Found().CheckFlags(7);
    // Built before OnEnter, since entering a page can act on its widgets, and kept alive until the
    // checks are done.
    std::unique_ptr<QWidget> content(next->Content());
    TransitionEvent event(direction, 0);
    next->OnEnter(event);
    QCOMPARE(container.workflow, workflowAfter);
    QCOMPARE(container.workflowPos, positionAfter);
    QCOMPARE(Found().Sources().size(), sources);
    QCOMPARE(Found().Count(), devices);
    QCOMPARE(Found().CheckFlags(), flags);
}

int main(int argc, char *argv[])
{
    // Scan pages start real searches: keep them off this machine's serial ports (a stand-in
    // path is the one port, and every port is ignored, so a search ends at once).
    WizardDriver::PrepareProcess(WizardDriver::ExtraPorts::standIn);
    // The process is prepared before the application object exists, and the ports to ignore are
    // set before any test can create a scan page.
    QApplication app(argc, argv);
    Preferences::Instance().IgnoredPorts(QStringList(SerialSettings::AvailableSerialPorts()));
    PageOperationsTest test;
    const int result = WizardDriver::RunTests(test, argc, argv);
    // The factory is destroyed while the QApplication still exists, since app goes away only when
    // main returns. The result is kept in a variable so that this step can run between the tests
    // and the return.
    WizardPageFactory::DestroyInstance();
    return result;
}

#include "PageOperationsTest.moc"
