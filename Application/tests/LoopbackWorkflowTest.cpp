// SPDX-License-Identifier: GPL-3.0-or-later
// The loopback test workflow end to end: the real window walked from the main menu
// to the test page over a simulated radio that echoes (or loses) what it is sent,
// the verdicts, stopping a test, the troubleshooting path, and the small pages.
#include "BaseWizardPage.h"
#include <tunewright/engine/DevicesFound.h>
#include "InformationComboBox.h"
#include "InformationLabel.h"
#include <tunewright/engine/LoopbackRunner.h>
#include "loopback/LoopbackStats.h"
#include "NavigationContainer.h"
#include "loopback/PointToPointLoopbackContent.h"
#include "loopback/PointToPointLoopbackLocalSetupContent.h"
#include "loopback/PointToPointLoopbackRestartContent.h"
#include "loopback/PointToPointLoopbackSplashContent.h"
#include <tunewright/engine/ScanSummary.h>
#include <tunewright/engine/SearchManager.h>
#include "loopback/TestingContent.h"
#include "HtmlActionButton.h"
#include "WizardDriver.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

namespace {

// Whether this process holds the terminal behind `link` open.
bool OpenHere(const QString &link)
{
    // Resolved first, because the entries of /proc/self/fd point at the real device and not at a
    // link to it; comparing them with `link` itself would find no match.
    const QString device = QFileInfo(link).canonicalFilePath();
    const QDir fds("/proc/self/fd");
    // Each entry is a symbolic link named after a descriptor number. QDir::System has to be in the
    // filter: a terminal is a character device, and entries that lead to devices are left out
    // without it, which are the very ones looked for here.
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == device)
            return true;
    }
    return false;
}

} // namespace

// QtTest runs the slots in the order they are declared and calls a slot ending in _data first, to
// fill the rows for the slot of the same name. The tests with a radio go through ReachTestPage()
// and mostly RunTest(), each with a WizardDriver of its own, so no counts or open ports pass from
// one to the next. The last three build the content of a single page on a bare
// NavigationContainer, with neither window nor radio.
class LoopbackWorkflowTest : public QObject
{
    Q_OBJECT

private slots:
    void series_data();
    void series();
    void stopEndsTheTestAtOnce();
    void runCountIsASpinBoxAndTheBarCountsItsRuns();
    void unpluggedRadioIsLostThenTestedAgain();
    void radioPluggedInAgainWhileIdleIsTestedAgain();
    void failedTestLeadsToTroubleshootingAndClosesThePort();
    void testingChoiceSetsTheCondition_data();
    void testingChoiceSetsTheCondition();
    void overviewLeavesByItsEntryCondition_data();
    void overviewLeavesByItsEntryCondition();
    void localSetupChoosesTheScanChecks();

private:
    // Walks a fresh window from the main menu to the test page over one server radio.
    bool ReachTestPage(WizardDriver &driver, const QStringList &radioKeys,
                       const QStringList &simArgs = {"--no-timing"});
    // Sets run count and criteria, presses "Begin Test" and waits for the test to end.
    bool RunTest(WizardDriver &driver, int runs, int criteria);
};

// The && chain follows the order of the wizard's pages. The first step that fails ends the walk,
// and the callers then print driver.Error(). The "testing" choice has to be made before going
// forward, since the main menu keeps its right button disabled until something is chosen.
bool LoopbackWorkflowTest::ReachTestPage(WizardDriver &driver, const QStringList &radioKeys, const QStringList &simArgs)
{
    // The extra keys follow the server role: {"loss=50"} gives the radio the keys role=server and
    // loss=50. A caller that passes an empty simArgs drops the default "--no-timing".
    return driver.StartRadios({WizardDriver::Radio("local", "TQ6620", 115200, QStringList{"role=server"} + radioKeys)},
                              simArgs) &&
           driver.OpenWindow() && driver.Forward("ControlPage") && driver.Click("testing") &&
           driver.Forward("PointToPointLoopbackSplashPage") && driver.Forward("PointToPointLoopbackLocalSetupPage") &&
           driver.Forward("FindLoopbackDevicePage") && driver.SelectRadio("local") &&
           driver.Forward("PointToPointLoopbackRemoteSetupPage") && driver.Forward("PointToPointLoopback");
}

// One button both starts and stops the test, and its text is the state this method reads: "Stop"
// while runs are made, "Begin test" otherwise. True means that the test began and ended, not that
// it passed; the verdict is for the caller to check.
bool LoopbackWorkflowTest::RunTest(WizardDriver &driver, int runs, int criteria)
{
    auto *runCount = driver.Find<QSpinBox>("runCountCb");
    auto *criteriaCb = driver.Find<InformationComboBox>("testCriteriaCb");
    auto *runBtn = driver.Find<QPushButton>("runBtn");
    if (!runCount || !criteriaCb || !runBtn)
        return false;
    runCount->setValue(runs);
    // The index of the criteria box is used as the percentage itself: 95 here is what the status
    // text later names as "95 %".
    criteriaCb->CurrentIndex(criteria);
    // "Stop" must show as soon as the click returns. Without this check a test that never began
    // would still read "Begin test", and the wait below would report success at once.
    if (!driver.Click("runBtn") || runBtn->text() != "Stop")
        return false;
    // qWaitFor keeps the event loop turning, which the test needs to make progress. Two minutes
    // leave room for the rows in which lost blocks have to run into their reply timeout.
    return QTest::qWaitFor([&] { return runBtn->text() == "Begin test"; }, 120000);
}

void LoopbackWorkflowTest::series_data()
{
    QTest::addColumn<QStringList>("radioKeys");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("criteria");
    QTest::addColumn<int>("successes"); // -1: not fixed (random losses)
    QTest::addColumn<int>("failures");  // -1: at least one
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("leftLabel");
    QTest::addColumn<bool>("leftShown");
    QTest::addColumn<int>("troubleshoot");

    QTest::newRow("20 of 20 at 95 passes") << QStringList() << 20 << 95 << 20 << 0 << "PASS"
                                           << "Remote Setup" << false << 0;
    QTest::newRow("20 of 20 at 100 fails: the mark must be exceeded") << QStringList() << 20 << 100 << 20 << 0 << "FAIL"
                                                                      << "Troubleshoot" << true << 1;
    // The mark must be exceeded, so at 90 a result of 18 out of 20 (90 %) fails and 19 out of 20
    // (95 %) would pass: the row needs at least two lost runs in twenty. As the losses are random,
    // neither count can be given.
    QTest::newRow("lossy link fails") << QStringList{"loss=50"} << 20 << 90 << -1 << -1 << "FAIL"
                                      << "Troubleshoot" << true << 1;
    // With two failures 48 of 50 is still possible, 96 %, which passes. The third leaves 47 of 50
    // at best, 94 %, so the verdict is settled and the other runs are not made.
    QTest::newRow("50 runs at 95 stop at the third failure") << QStringList{"loss=100"} << 50 << 95 << 0 << 3 << "FAIL"
                                                             << "Troubleshoot" << true << 1;
    // A single run asked for with count 0 is a quick check rather than a scored test: when it
    // passes, the left button is a plain "Back" and is shown, unlike the "Remote Setup" of a
    // scored pass.
    QTest::newRow("run count 0 still makes one run") << QStringList() << 0 << 95 << 1 << 0 << "PASS"
                                                     << "Back" << true << 0;
    QTest::newRow("run count 0 with a lost block fails") << QStringList{"loss=100"} << 0 << 95 << 0 << 1 << "FAIL"
                                                         << "Troubleshoot" << true << 1;
}

// Runs one row through the real window and then compares everything the page tells the user:
// counts, labels, status text, progress bar and both navigation buttons.
void LoopbackWorkflowTest::series()
{
    QFETCH(QStringList, radioKeys);
    QFETCH(int, runs);
    QFETCH(int, criteria);
    QFETCH(int, successes);
    QFETCH(int, failures);
    QFETCH(QString, verdict);
    QFETCH(QString, leftLabel);
    QFETCH(bool, leftShown);
    QFETCH(int, troubleshoot);

    WizardDriver driver;
    QVERIFY2(ReachTestPage(driver, radioKeys), qPrintable(driver.Error()));
    auto *content = driver.Find<PointToPointLoopbackContent>();
    QVERIFY(content);
    // The radio's query holds its loopback state while the page is shown.
    QCOMPARE(driver.Manager()->StateName(driver.PortPath("local")), QString("MirelLoopback"));
    QVERIFY(RunTest(driver, runs, criteria));

    // The row's name becomes part of the picture's name, so the rows do not overwrite each other's
    // pictures.
    QVERIFY(driver.ShotIfAsked(QString("PointToPointLoopback-") + QTest::currentDataTag()));
    auto *stats = content->Stats();
    // May be less than the runs asked for, since a test ends once its mark is out of reach: 0 + 3
    // = 3 in the row with 50 runs.
    const int done = stats->Successes() + stats->Failures();
    if (successes >= 0)
        QCOMPARE(stats->Successes(), successes);
    if (failures >= 0)
        QCOMPARE(stats->Failures(), failures);
    else
        QVERIFY(stats->Failures() >= 1);
    // qMax turns a run count of 0 into the one run that is made anyway; the same rule gives the
    // total in the bar's text below.
    QVERIFY(done >= 1 && done <= qMax(runs, 1));
    QCOMPARE(driver.Find<InformationLabel>("Successes Count LB")->text(), QString("       %1").arg(stats->Successes()));
    QCOMPARE(driver.Find<InformationLabel>("Failures Count LB")->text(), QString("       %1").arg(stats->Failures()));
    const QString status = content->Status()->toPlainText();
    QVERIFY2(status.contains(verdict + ":"), qPrintable(status));
    // The status has to name the mark for a scored test only; a run count of 0 is not held to it.
    if (runs > 0)
        QVERIFY2(status.contains(QString("pass mark")) && status.contains(QString::number(criteria) + " %"),
                 qPrintable(status));
    auto *progress = driver.Find<QProgressBar>("progressBar");
    // The bar is full at the end even when the test stopped early, while its text keeps the true
    // numbers: "3 of 50 runs made" in the row that ends at the third failure.
    QCOMPARE(progress->value(), progress->maximum());
    QCOMPARE(progress->text(), QString("%1 of %2 runs made").arg(done).arg(qMax(runs, 1)));
    // 1 after a failed test and 0 after a passed one, in step with the "Troubleshoot" label on the
    // left button.
    QCOMPARE(content->Troubleshoot(), troubleshoot);
    BaseWizardPage *wizard = driver.Wizard();
    QCOMPARE(wizard->LeftText(), leftLabel);
    QCOMPARE(wizard->IsLeftShown(), leftShown);
    QVERIFY(wizard->IsLeftEnabled());
    QCOMPARE(wizard->RightText(), QString("Main Menu"));
    QVERIFY(wizard->IsRightEnabled());
}

// Presses the button twice, once to start and once to stop after the first lost run, and checks
// what is reset and what is kept.
void LoopbackWorkflowTest::stopEndsTheTestAtOnce()
{
    WizardDriver driver;
    // No echo: every run waits for its reply timeout, so the test is still running when stopped.
    QVERIFY2(ReachTestPage(driver, {"echo=off"}), qPrintable(driver.Error()));
    auto *content = driver.Find<PointToPointLoopbackContent>();
    QVERIFY(content);
    driver.Find<QSpinBox>("runCountCb")->setValue(50);
    // A mark of 0 keeps the test undecided after a failure, because one intact run out of 50 would
    // still exceed it. At 95 the third failure would end the test by itself.
    driver.Find<InformationComboBox>("testCriteriaCb")->CurrentIndex(0);
    // Attached before the click, so that the first run cannot be missed.
    QSignalSpy runs(content->Runner(), &LoopbackRunner::RunCompleted);
    QVERIFY(driver.Click("runBtn"));
    // Both ways off the page are locked while runs are being made; the checks at the end see them
    // opened again.
    QVERIFY(!driver.Wizard()->IsRightEnabled());
    QVERIFY(!driver.Wizard()->IsLeftEnabled());
    QVERIFY(runs.wait(30000));
    QCOMPARE(content->Stats()->Failures(), 1);

    // The button reads "Stop" by now, so the same click ends the test. Nothing waits for the end
    // afterwards: the page must already be back in its idle state.
    QVERIFY(driver.Click("runBtn"));
    driver.Find<QAbstractButton>("statsToggle")->click();
    QVERIFY(driver.ShotIfAsked("PointToPointLoopback-stopped-statistics"));
    auto *runBtn = driver.Find<QPushButton>("runBtn");
    QCOMPARE(runBtn->text(), QString("Begin test"));
    QVERIFY(!content->Runner()->Running());
    // The counts start again; the progress bar keeps what was done.
    QCOMPARE(content->Stats()->Failures(), 0);
    QCOMPARE(driver.Find<InformationLabel>("Failures Count LB")->text(), QString("       0"));
    QVERIFY(driver.Find<QProgressBar>("progressBar")->value() >= 1);
    QVERIFY(driver.Wizard()->IsRightEnabled());
    QVERIFY(driver.Wizard()->IsLeftEnabled());
}

void LoopbackWorkflowTest::runCountIsASpinBoxAndTheBarCountsItsRuns()
{
    WizardDriver driver;
    QVERIFY2(ReachTestPage(driver, {}), qPrintable(driver.Error()));
    auto *runBtn = driver.Find<QPushButton>("runBtn");
    QCOMPARE(runBtn->text(), QString("Begin test"));
    // The lookup goes by type as well as by name. The name belongs to a spin box, so asking for a
    // combo box under it has to give null.
    QVERIFY(!driver.Find<InformationComboBox>("runCountCb"));
    auto *runCount = driver.Find<QSpinBox>("runCountCb");
    QVERIFY(runCount);
    QCOMPARE(runCount->minimum(), 0);
    QCOMPARE(runCount->maximum(), 255);
    QCOMPARE(runCount->value(), 50);
    // Before a test the bar counts the runs the test will make, not a hundred.
    auto *progress = driver.Find<QProgressBar>("progressBar");
    QCOMPARE(progress->text(), QString("0 of 50 runs"));
    runCount->setValue(7);
    QCOMPARE(progress->text(), QString("0 of 7 runs"));
    // The page hands a new value to the statistics at once, without waiting for a test to begin.
    QCOMPARE(driver.Find<PointToPointLoopbackContent>()->Stats()->RunCount(), 7);
    runCount->setValue(0);
    QCOMPARE(progress->text(), QString("0 of 1 runs"));
    runCount->setValue(3);

    // While the test runs the bar follows the runs made (the page hears of each run first).
    auto *content = driver.Find<PointToPointLoopbackContent>();
    QStringList seen;
    // Slots connected directly to one signal run in the order they were connected. The page
    // connected when it was built, so the bar already shows the new run when its text is recorded
    // here.
    QObject::connect(content->Runner(), &LoopbackRunner::RunCompleted, progress, [&] { seen << progress->text(); });
    QVERIFY(RunTest(driver, 3, 0));
    QVERIFY(driver.ShotIfAsked("PointToPointLoopback-three-runs"));
    // Without "made" while the test runs and with it once the test has ended, as the next check
    // shows.
    QCOMPARE(seen, (QStringList{"1 of 3 runs", "2 of 3 runs", "3 of 3 runs"}));
    QCOMPARE(progress->text(), QString("3 of 3 runs made"));
    QCOMPARE(runBtn->text(), QString("Begin test"));
}

void LoopbackWorkflowTest::unpluggedRadioIsLostThenTestedAgain()
{
    WizardDriver driver;
    // The simulator's own timing: the radio echoes at the speed of its link.
    QVERIFY2(ReachTestPage(driver, {}, {}), qPrintable(driver.Error()));
    auto *content = driver.Find<PointToPointLoopbackContent>();
    QVERIFY(content);
    const QString port = driver.PortPath("local");
    const int intact = 4;
    // Pulled out once a few runs came back, between two runs.
    bool pulled = false;
    // The cable is pulled from inside the signal of the fourth intact run, before the next run can
    // finish. `pulled` also guards the second test below: its five runs pass the count of four
    // again and must not unplug the radio a second time.
    QObject::connect(content->Runner(), &LoopbackRunner::RunCompleted, content, [&](bool, int successes, int) {
        if (successes == intact && !pulled)
            pulled = driver.Unplug("local");
    });
    QVERIFY(RunTest(driver, 20, 95));
    QVERIFY(driver.ShotIfAsked("PointToPointLoopback-radio-lost"));

    const QString status = content->Status()->toPlainText();
    // Said as it is: the connection went, the runs made came back intact.
    QVERIFY2(status.contains("Radio lost"), qPrintable(status));
    QVERIFY2(status.contains(QString("after %1 runs, all of which came back intact").arg(intact)), qPrintable(status));
    QVERIFY2(status.contains("cable between the computer and the local radio"), qPrintable(status));
    // Four of 20 runs is far below the mark of 95, yet a lost connection must not be told as a bad
    // link, so the wording of a failed test may not appear.
    QVERIFY2(!status.contains("Too many runs") && !status.contains("Press Back"), qPrintable(status));
    QVERIFY2(status.contains("Troubleshoot"), qPrintable(status));
    QVERIFY(content->Runner()->PortLost());
    QCOMPARE(content->Stats()->Successes(), intact);
    // The run that was cut off by the unplugging counts neither as a success nor as a failure.
    QCOMPARE(content->Stats()->Failures(), 0);
    QCOMPARE(driver.Find<QProgressBar>("progressBar")->text(), QString("%1 of 20 runs made").arg(intact));
    BaseWizardPage *wizard = driver.Wizard();
    QCOMPARE(wizard->LeftText(), QString("Troubleshoot"));
    QVERIFY(wizard->IsLeftShown() && wizard->IsLeftEnabled());
    QVERIFY(wizard->IsRightEnabled());

    // Plugged in again, the same button reopens the port, finds the radio and tests it.
    QVERIFY2(driver.Plug("local"), qPrintable(driver.Error()));
    // The port must be reopened exactly once, by the click in RunTest() and not by plugging in,
    // and the signal carries the path of the same port as before.
    QSignalSpy reopened(content->Runner(), &LoopbackRunner::Reopened);
    QVERIFY(RunTest(driver, 5, 95));
    QCOMPARE(reopened.size(), 1);
    QCOMPARE(reopened.at(0).at(0).toString(), port);
    const QString again = content->Status()->toPlainText();
    QVERIFY2(again.contains("PASS:"), qPrintable(again));
    QCOMPARE(content->Stats()->Successes(), 5);
    // The new test clears the mark that the lost port left on the runner.
    QVERIFY(!content->Runner()->PortLost());
    QCOMPARE(driver.Manager()->StateName(port), QString("MirelLoopback"));
    // The radio found again is the one the side bar shows and the page goes on with.
    QVERIFY(driver.Found()->IsSelected(port));
    QCOMPARE(wizard->LeftText(), QString("Remote Setup"));
    QVERIFY(OpenHere(port));
}

void LoopbackWorkflowTest::radioPluggedInAgainWhileIdleIsTestedAgain()
{
    WizardDriver driver;
    // A radio that is ready the moment it is plugged in: whether its first run comes
    // back is then up to the page, not to the radio's start-up.
    QVERIFY2(ReachTestPage(driver, {}), qPrintable(driver.Error()));
    auto *content = driver.Find<PointToPointLoopbackContent>();
    QVERIFY(content);
    const QString port = driver.PortPath("local");
    // Out and in again while the page waits: the port the query held is gone.
    QVERIFY2(driver.Unplug("local"), qPrintable(driver.Error()));
    QVERIFY2(driver.Plug("local"), qPrintable(driver.Error()));
    // The port is opened again under the page: the first block may go to the old
    // handle and be lost, but the page lives on and stays usable.
    QVERIFY(RunTest(driver, 5, 95));
    QVERIFY(driver.Wizard()->IsRightEnabled() && driver.Wizard()->IsLeftEnabled());
    // This second test has to be intact in all five runs, whatever became of the first one.
    QVERIFY(RunTest(driver, 5, 95));
    const QString status = content->Status()->toPlainText();
    QVERIFY2(status.contains("PASS:"), qPrintable(status));
    QCOMPARE(content->Stats()->Successes(), 5);
    QCOMPARE(driver.Manager()->StateName(port), QString("MirelLoopback"));
    QVERIFY(driver.Found()->IsSelected(port));
    QVERIFY(OpenHere(port));
}

void LoopbackWorkflowTest::failedTestLeadsToTroubleshootingAndClosesThePort()
{
    WizardDriver driver;
    QVERIFY2(ReachTestPage(driver, {"loss=100"}), qPrintable(driver.Error()));
    const QString port = driver.PortPath("local");
    // One lost run settles it: 4 of 5 would be 80 %, below the mark of 95, so the test need not
    // make all five.
    QVERIFY(RunTest(driver, 5, 95));
    QCOMPARE(driver.Wizard()->LeftText(), QString("Troubleshoot"));
    // Seen open here first, so that the check for a closed port further down proves a change.
    QVERIFY(OpenHere(port));

    // The left button carries the label "Troubleshoot", so the advice is reached by going
    // backward.
    QVERIFY2(driver.Backward("PointToPointLoopbackRestartPage"), qPrintable(driver.Error()));
    // Closing may take a few turns of the event loop after the page has changed, so the check is
    // repeated for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!OpenHere(port), 10000);
    QCOMPARE(driver.Found()->Count(), 0);
    const QString advice = driver.Content()->findChild<QTextEdit *>("title")->toPlainText();
    QVERIFY(advice.contains("did not pass"));
    // The computer's own end of the link comes first: a loose cable or adapter stops every run.
    QVERIFY2(advice.contains("cable between the computer and the local radio"), qPrintable(advice));
    // From the advice the test starts again with the overview.
    QVERIFY2(driver.Forward("PointToPointLoopbackSplashPage"), qPrintable(driver.Error()));
}

void LoopbackWorkflowTest::testingChoiceSetsTheCondition_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("rightLabel");
    QTest::newRow("loopback") << "pointToPointLoopback" << 0 << "Loopback Test";
    QTest::newRow("multipoint") << "pointToMulti" << 1 << "Configure Server";
    QTest::newRow("none") << QString() << 7 << "Continue";
}

// The right button starts enabled, so OnEnter() has to be what disables it until a choice is made.
// The event starts with 7, which neither button sets, so the row without a choice shows that
// SetCondition() leaves the event alone.
void LoopbackWorkflowTest::testingChoiceSetsTheCondition()
{
    QFETCH(QString, button);
    QFETCH(int, condition);
    QFETCH(QString, rightLabel);
    NavigationContainer container;
    container.RightLabel("Continue");
    container.RightEnabled(true);
    TestingContent content(container, nullptr, nullptr);
    TransitionEvent enter(TransitionEvent::Forward, 0);
    content.OnEnter(enter);
    QVERIFY(!container.IsRightEnabled());
    if (!button.isEmpty())
        content.findChild<HtmlActionButton *>(button)->Activate();
    TransitionEvent forward(TransitionEvent::Forward, 7);
    content.SetCondition(forward);
    QCOMPARE(forward.condition, condition);
    QCOMPARE(container.RightText(), rightLabel);
    QCOMPARE(container.IsRightEnabled(), !button.isEmpty());
    QVERIFY(!content.findChild<QTextEdit *>("title")->toPlainText().isEmpty());
}

void LoopbackWorkflowTest::overviewLeavesByItsEntryCondition_data()
{
    QTest::addColumn<bool>("restart");
    QTest::addColumn<int>("entered");
    QTest::addColumn<int>("condition");
    QTest::newRow("entered with 1 leaves with 1") << false << 1 << 1;
    QTest::newRow("entered with 2 leaves with 0") << false << 2 << 0;
    QTest::newRow("entered with 0 keeps the event's") << false << 0 << 5;
    QTest::newRow("restart never entered keeps the event's") << true << -1 << 5;
}

// The condition a page was entered with decides the one it leaves with: 1 stays 1, 2 becomes 0,
// and 0 keeps what the event already holds, here 5. An `entered` of -1 means that OnEnter() is not
// called at all. The restart page is handled through the splash page's type and follows the same
// rule.
void LoopbackWorkflowTest::overviewLeavesByItsEntryCondition()
{
    QFETCH(bool, restart);
    QFETCH(int, entered);
    QFETCH(int, condition);
    NavigationContainer container;
    std::unique_ptr<PointToPointLoopbackSplashContent> content;
    if (restart)
        content = std::make_unique<PointToPointLoopbackRestartContent>(container, nullptr, nullptr);
    else
        content = std::make_unique<PointToPointLoopbackSplashContent>(container, nullptr, nullptr);
    if (entered >= 0) {
        TransitionEvent enter(TransitionEvent::Forward, entered);
        content->OnEnter(enter);
    }
    TransitionEvent leave(TransitionEvent::Forward, 5);
    content->SetCondition(leave);
    QCOMPARE(leave.condition, condition);
    QVERIFY(!content->Title()->toPlainText().isEmpty());
    // isHidden() and not isVisible(): the content is never shown in this test, so isVisible()
    // would be false for its children in any case.
    QVERIFY(content->findChild<QTextEdit *>("message")->isHidden());
}

// The checks for the coming scan are chosen on the way forward. Leaving backward must keep the
// flags that were there, so the backward exit is tried first, with a value planted beforehand.
void LoopbackWorkflowTest::localSetupChoosesTheScanChecks()
{
    NavigationContainer container;
    DevicesFound found;
    found.CheckFlags(32);
    PointToPointLoopbackLocalSetupContent content(container, &found, nullptr);
    TransitionEvent back(TransitionEvent::Backward, 0);
    content.OnExit(back);
    QCOMPARE(found.CheckFlags(), 32);
    TransitionEvent forward(TransitionEvent::Forward, 0);
    content.OnExit(forward);
    QCOMPARE(found.CheckFlags(), int(ScanSummary::ckClientA));
    QVERIFY(content.Text()->toPlainText().contains("local radio"));
}

WIZARD_TEST_MAIN(LoopbackWorkflowTest)

#include "LoopbackWorkflowTest.moc"
