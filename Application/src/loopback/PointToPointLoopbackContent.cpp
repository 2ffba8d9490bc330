// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackContent.h"

#include "loopback/PointToPointLoopbackPage.h"
#include "ActionButtonTwoState.h"
#include "config/ConfirmationSideBar.h"
#include "Device.h"
#include "finder/DeviceFinder.h"
#include "FittedText.h"
#include "frame/HtmlFile.h"
#include <tunewright/engine/LoopbackRunner.h>
#include "loopback/LoopbackStats.h"
#include <tunewright/engine/PortProblem.h>
#include <tunewright/engine/SearchManager.h>
#include "SerialSettings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Runs the loopback test page: a side bar to choose the radio, one button that starts or stops the
// runner, a progress bar, and a status text that shares its place with the statistics.
// ApplyActivated hands the radio, run count and pass mark to the runner, whose signals come back
// as RunCompleted for the runs and TestFinished or TestFailed for the end. Those two show the
// outcome and call EndOfTest. The outcome also sets m_troubleshoot, which SetCondition copies into
// a backward step and OnExit then acts on.
const char *const contentStyle = "QTextEdit#title { border: 1px none red; }"
                                 "QTextEdit#status { border: 1px none red; }"
                                 "QTextEdit#image { border: 1px none red; }"
                                 "QFrame#configurationContainer { border: 1px none blue; }"
                                 "QFrame#configurationContainer { font-style: italic; font-weight: regular; "
                                 "font-size: 13pt }"
                                 "QFrame#titleContainer { border: 1px none blue; }"
                                 "QProgressBar::chunk { background-color: rgb(113,203,235) ; }"
                                 "QProgressBar { text-align: center ; }";

// The page text with a paragraph added at the end of its body.
QString WithParagraph(const QString &html, const QString &paragraph)
{
    // Searching from the end finds the last closing body tag, in any letter case. A text without
    // one, such as the plain default "Success", gets the paragraph appended instead.
    const int end = html.lastIndexOf("</body>", -1, Qt::CaseInsensitive);
    if (end < 0)
        return html + paragraph;
    QString text = html;
    return text.insert(end, paragraph);
}

// The run button's two faces.
const QString kBegin = QStringLiteral("Begin test");
// ApplyActivated compares the button's text with kBegin to tell a start from a stop, so these
// texts are the page's state as well as its labels and must differ.
const QString kStop = QStringLiteral("Stop");

QString Percent(int part, int whole)
{
    // The 100.0 makes the division a floating point one: 47 of 50 gives "94.0 %". A whole of 0
    // gives "0.0 %" instead of a division by zero.
    const double value = whole > 0 ? 100.0 * part / whole : 0.0;
    return QString::number(value, 'f', 1) + " %";
}

} // namespace

PointToPointLoopbackContent::PointToPointLoopbackContent(NavigationContainer &container, DevicesFound *found,
                                                         SearchManager *manager, QWidget *parent)
    : QFrame(parent), NavigationInterface(container), m_found(found), m_manager(manager)
{
    setObjectName("PointToPointLoopbackContent");
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName("horizontalLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *finderContainer = new QFrame(this);
    finderContainer->setObjectName("deviceFinderContainer");
    auto *finderLayout = new QVBoxLayout(finderContainer);
    finderLayout->setObjectName("verticalLayout_2");
    outer->addWidget(finderContainer);

    auto *components = new QFrame(this);
    components->setObjectName("componentsContainer");
    auto *componentsLayout = new QVBoxLayout(components);
    componentsLayout->setObjectName("verticalLayout");
    outer->addWidget(components, 1);

    auto *titleContainer = new QFrame(components);
    titleContainer->setObjectName("titleContainer");
    auto *titleLayout = new QGridLayout(titleContainer);
    titleLayout->setObjectName("gridLayout_2");
    m_title = new QTextEdit(titleContainer);
    m_title->setObjectName("title");
    m_title->setReadOnly(true);
    FittedText::Apply(m_title);
    titleLayout->addWidget(m_title);
    componentsLayout->addWidget(titleContainer);

    auto *contentContainer = new QFrame(components);
    contentContainer->setObjectName("contentContainer");
    auto *contentLayout = new QGridLayout(contentContainer);
    contentLayout->setObjectName("gridLayout_4");
    componentsLayout->addWidget(contentContainer, 1);

    auto *configuration = new QFrame(contentContainer);
    configuration->setObjectName("configurationContainer");
    auto *configurationLayout = new QVBoxLayout(configuration);
    configurationLayout->setObjectName("verticalLayout_3");
    contentLayout->addWidget(configuration);

    auto *controls = new QFrame(configuration);
    controls->setObjectName("controlsFrame");
    auto *controlsLayout = new QHBoxLayout(controls);
    controlsLayout->setObjectName("horizontalLayout");
    controlsLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_runBtn = new QPushButton(kBegin, controls);
    m_runBtn->setObjectName("runBtn");
    m_runBtn->setMinimumWidth(150);
    controlsLayout->addWidget(m_runBtn);
    controlsLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    configurationLayout->addWidget(controls);

    m_progress = new QProgressBar(configuration);
    m_progress->setObjectName("progressBar");
    m_progress->setValue(0);
    m_progress->setFormat("%v of %m runs");
    configurationLayout->addWidget(m_progress);

    auto *statusStats = new QFrame(configuration);
    statusStats->setObjectName("statusStatsFrame");
    auto *statusStatsLayout = new QVBoxLayout(statusStats);
    statusStatsLayout->setObjectName("verticalLayout_4");
    statusStatsLayout->setContentsMargins(0, 0, 0, 9);
    m_status = new QTextEdit(statusStats);
    m_status->setObjectName("status");
    m_status->setReadOnly(true);
    statusStatsLayout->addWidget(m_status);
    m_stats = new LoopbackStats(statusStats);
    m_stats->setObjectName("stats");
    statusStatsLayout->addWidget(m_stats);
    configurationLayout->addWidget(statusStats, 1);

    setStyleSheet(contentStyle);

    QString text;
    if (HtmlFile::Read(HtmlFile::Path("LoopbackHeader.html"), text))
        m_title->setHtml(text);
    // The verdict texts are read once and kept. Verdict adds its paragraph to a copy, so details
    // of one test do not pile up in the next.
    HtmlFile::Read(HtmlFile::Path("LoopbackFailure.html"), m_failureText);
    HtmlFile::Read(HtmlFile::Path("LoopbackSuccess.html"), m_successText);
    HtmlFile::Read(HtmlFile::Path("LoopbackLost.html"), m_lostText);

    // Held in a QPointer, which turns null if the side bar is destroyed before this page; hence
    // the checks before each later use.
    m_sideBar = new ConfirmationSideBar(found, manager, finderContainer);
    finderLayout->addWidget(m_sideBar);

    m_statsToggle = new ActionButtonTwoState(QIcon(HtmlFile::Path("img/DownArrow.png")),
                                             QIcon(HtmlFile::Path("img/UpArrow.png")), nullptr, controls);
    m_statsToggle->setObjectName("statsToggle");
    // An icon, as large as a line of text and a little more.
    const int side = m_statsToggle->fontMetrics().height() * 3 / 2;
    // A font height of 16, for example, gives a square of 24 pixels.
    m_statsToggle->setFixedSize(side, side);
    m_statsToggle->setToolTip("Expand Statistics");
    controlsLayout->addWidget(m_statsToggle);
    m_statsToggle->RegisterActivated(this, "OnStatsActivated()");
    m_statsToggle->RegisterDeactivated(this, "OnStatsDeactivated()");

    m_stats->SelectRunCount(50);
    m_stats->SelectCriteria(95);
    // Hidden to match the toggle's first tool tip, which offers to expand the statistics; the
    // status text is what shows at the start.
    m_stats->hide();
    IdleProgress();
    // Connected only after SelectRunCount above, because RunCountSelected uses m_runner, which is
    // still null at that point. That is why IdleProgress is called directly.
    connect(m_stats, &LoopbackStats::RunCountSelected, this, &PointToPointLoopbackContent::RunCountSelected);

    m_runner = new LoopbackRunner(manager, this);
    // A radio found again on a reopened port takes its old place in the side bar.
    m_runner->FoundSet(found);
    connect(m_runner, &LoopbackRunner::RunCompleted, this, &PointToPointLoopbackContent::RunCompleted);
    connect(m_runner, &LoopbackRunner::Finished, this, &PointToPointLoopbackContent::TestFinished);
    connect(m_runner, &LoopbackRunner::Failed, this, &PointToPointLoopbackContent::TestFailed);
    connect(m_runner, &LoopbackRunner::Reopening, this, &PointToPointLoopbackContent::Reopening);
    connect(m_runner, &LoopbackRunner::Reopened, this, &PointToPointLoopbackContent::Reopened);
    // A click must reach ApplyActivated exactly once: a second connection would start a test and
    // stop it at once, since the button's text changes in between.
    connect(m_runBtn, &QPushButton::clicked, this, &PointToPointLoopbackContent::ApplyActivated, Qt::UniqueConnection);
}

// The runner is stopped while the members its signals touch still exist; the base class
// destructor, which deletes child objects, runs only after they are gone.
PointToPointLoopbackContent::~PointToPointLoopbackContent()
{
    m_runner->Stop();
}

// Gives an empty pointer when the side bar is gone, so callers test the result before they use it.
DevicesFound::DevicePtr PointToPointLoopbackContent::SelectedRadio() const
{
    return m_sideBar ? m_sideBar->SelectedDevice() : DevicesFound::DevicePtr();
}

bool PointToPointLoopbackContent::Qualifies(const DevicesFound::DevicePtr &radio)
{
    // Callers dereference the radio only after a true answer, so an empty pointer has to count as
    // having no port.
    return PortProblem::HasPort(radio.get());
}

// Calls EnterLoopback for the selected radio's port; OnExit makes the matching LeaveLoopback call.
// Without a qualifying radio the page still opens, and ApplyActivated reports the lack when a test
// is begun.
void PointToPointLoopbackContent::OnEnter(TransitionEvent &)
{
    const DevicesFound::DevicePtr radio = SelectedRadio();
    if (!Qualifies(radio))
        return;
    const SerialSettings settings = radio->SerialSets();
    LoopbackRunner::EnterLoopback(m_manager, settings.PortName());
    if (m_sideBar)
        m_sideBar->UpdateEntry(QString::fromStdString(settings.PortName()), settings);
}

// The order matters: stop the test, settle which radio it was, leave loopback, empty the found
// set, and only then close the port if the user goes back to troubleshoot.
void PointToPointLoopbackContent::OnExit(TransitionEvent &event)
{
    // A running test does not survive the page.
    m_runner->Stop();
    // Taken before the found set is emptied: the port to close belongs to this radio
    // (the one last tested when a lost port took it out of the set).
    DevicesFound::DevicePtr radio = SelectedRadio();
    if (!radio)
        radio = m_radio;
    if (Qualifies(radio)) {
        const SerialSettings settings = radio->SerialSets();
        LoopbackRunner::LeaveLoopback(m_manager, settings.PortName());
        if (m_sideBar)
            m_sideBar->UpdateEntry(QString::fromStdString(settings.PortName()), settings);
    }
    // The local pointer keeps the radio available after the set is emptied, so its port name can
    // still be read below.
    if (m_found)
        m_found->Empty();
    // The condition is the one SetCondition wrote into the event, so SetCondition has to run
    // before this. A forward step, or a step back to the remote set-up, closes no port here.
    if (event.direction == TransitionEvent::Backward && event.condition == PointToPointLoopbackPage::cdTroubleshoot &&
        radio && m_manager)
        m_manager->ClosePort(QString::fromStdString(radio->SerialSets().PortName()));
    // Forgotten so that a test on a later visit does not fall back on the radio of this one.
    m_radio = DevicesFound::DevicePtr();
}

// Only a backward step is steered; a forward step keeps its own condition. The value stays 0 until
// a test has ended with an outcome, and a test stopped by the user does not change it.
void PointToPointLoopbackContent::SetCondition(TransitionEvent &event)
{
    if (event.direction == TransitionEvent::Backward)
        event.condition = m_troubleshoot;
}

void PointToPointLoopbackContent::IdleProgress()
{
    // What the next test will make.
    LoopbackStats::IdleProgress(m_progress, m_stats->RunCount());
}

// The argument is not needed, because m_stats stored the count before it signalled. During a test
// the bar keeps that test's range, and the new count waits for the next start.
void PointToPointLoopbackContent::RunCountSelected(int)
{
    if (!m_runner->Running())
        IdleProgress();
}

// One slot serves both faces of the button: any text other than kBegin means stop, and kBegin
// means start.
void PointToPointLoopbackContent::ApplyActivated()
{
    // The counters are cleared on a stop too, so the message about the stopped test takes its
    // numbers from the runner and not from m_stats.
    m_stats->Reset();
    // This branch also serves a start that was refused below: the button then still reads Stop,
    // and pressing it is what enables the navigation buttons again.
    if (m_runBtn->text() != kBegin) {
        m_runBtn->setText(kBegin);
        m_runner->Stop();
        RightEnabled(true);
        LeftEnabled(true);
        m_status->setHtml(QString("<p>The test was stopped after %1 of %2 runs.</p>")
                              .arg(m_runner->Successes() + m_runner->Failures())
                              .arg(m_runner->TotalRuns()));
        return;
    }

    // Changed before the start, because the runner may end the test while Start is still being
    // called. EndOfTest then restores kBegin, and setting kStop afterwards would offer to stop a
    // test that is over.
    m_runBtn->setText(kStop);
    const int runs = m_stats->RunCount();
    // A run count of 0 still makes one run; an empty range would show a busy bar for ever.
    IdleProgress();
    m_status->setStyleSheet("QTextEdit {background-color: rgb(255,255,255);}");
    // Set first: what the runner says while it starts (a port searched again, a test that
    // ends at once) replaces it.
    m_status->setHtml(QString("<p>Testing: run 1 of %1 ...</p>").arg(qMax(runs, 1)));
    // Before the start: a test that ends at once (its port cannot be found) enables them again.
    RightEnabled(false);
    LeftEnabled(false);
    // The selected radio; after its port was lost it may have left the found set, and
    // the radio of the last test is tried again.
    const DevicesFound::DevicePtr selected = SelectedRadio();
    if (Qualifies(selected))
        m_radio = selected;
    // The short circuit keeps Start from being given a radio without a port. The runner receives a
    // raw pointer, so m_radio has to hold the radio; OnExit stops the runner before it lets go of
    // it.
    if (!Qualifies(m_radio) || !m_runner->Start(m_radio.get(), runs, m_stats->Criteria())) {
        // Nothing is sent; the test stays open until the user stops it.
        m_status->setHtml("<p>No radio with a known port is selected for the test. Press <b>Stop</b>, go back "
                          "and find the local radio.</p>");
    }
}

// Two tallies run side by side: m_stats adds one for each signal, while the bar and the text use
// the runner's totals. With 3 passed and 1 failed of 50, the bar stands at 4 and the text says 4
// of 50 runs done.
void PointToPointLoopbackContent::RunCompleted(bool passed, int successes, int failures)
{
    if (passed)
        m_stats->AddSuccess();
    else
        m_stats->AddFailure();
    m_progress->setValue(successes + failures);
    // A run count of 0 still makes one run, so the text says 1 of 1 and not 1 of 0.
    const int total = qMax(m_runner->TotalRuns(), 1);
    m_status->setHtml(QString("<p>Testing: %1 of %2 runs done, %3 passed, %4 failed.</p>")
                          .arg(successes + failures)
                          .arg(total)
                          .arg(successes)
                          .arg(failures));
}

void PointToPointLoopbackContent::TestFinished(bool passed, int successes, int failures)
{
    // Kept as it is, not raised to 1, because a total of 0 marks the single-run case below.
    const int total = m_runner->TotalRuns();
    const int criteria = m_runner->Criteria();
    m_progress->setValue(m_progress->maximum());
    // A test that stopped early made fewer runs than the full bar says.
    m_progress->setFormat(QString("%1 of %2 runs made").arg(successes + failures).arg(qMax(total, 1)));
    // With a run count of 0 there is no pass mark, so the last run alone decides. This case goes
    // round Verdict: the left button stays visible as Back and leads to the remote set-up, whereas
    // an ordinary pass hides it.
    if (total == 0 && m_runner->LastRunPassed()) {
        LeftLabel("Back");
        ShowLeft();
        m_troubleshoot = PointToPointLoopbackPage::cdRemoteSetup;
        m_status->setHtml("<p><b>PASS</b>: the single run came back intact (a run count of 0 makes one run and "
                          "judges no pass mark).</p>");
    } else if (passed) {
        // For 48 of 50 runs and a mark of 95 the text gives 96.0 % against 95 %. The percent sign
        // that Percent inserts is followed by a bracket, not a digit, so the next arg call does
        // not take it for a placeholder.
        Verdict(VerdictKind::vdPassed,
                QString("<p><b>PASS</b>: %1 of %2 runs came back intact (%3), more than the pass mark of "
                        "%4 %.</p>")
                    .arg(successes)
                    .arg(total)
                    .arg(Percent(successes, total))
                    .arg(criteria));
    } else {
        // The paragraph is left open here so that the sentence about an early stop can join it;
        // the closing tag is added in the call to Verdict.
        QString detail = QString("<p><b>FAIL</b>: %1 of %2 runs came back intact (%3); the pass mark is more than "
                                 "%4 %.")
                             .arg(successes)
                             .arg(total)
                             .arg(Percent(successes, total))
                             .arg(criteria);
        // Fewer results than planned runs is the sign of an early stop. With 50 runs and a mark of
        // 95, three failures leave at most 47 passes, or 94 %, so further runs could not change
        // the result.
        if (total > 0 && successes + failures < total)
            detail += QString(" The test stopped early after %1 failed runs: the pass mark could no longer be "
                              "reached.")
                          .arg(failures);
        Verdict(VerdictKind::vdFailed, detail + "</p>");
    }
    EndOfTest();
}

// Handles a test that could not run to its end and separates two causes: a lost port, which says
// nothing about the link and gets advice on the connection, and anything else, which counts as a
// failure.
void PointToPointLoopbackContent::TestFailed(QString reason)
{
    // The signal carries only the reason, so the counts are taken from the runner.
    const int done = m_runner->Successes() + m_runner->Failures();
    const int total = qMax(m_runner->TotalRuns(), 1);
    // QProgressBar ignores a value outside its range, so the count is capped at the maximum to
    // make the bar move.
    m_progress->setValue(qMin(done, m_progress->maximum()));
    m_progress->setFormat(QString("%1 of %2 runs made").arg(done).arg(total));
    if (!m_runner->PortLost()) {
        // The reason is plain text placed inside HTML, so characters such as an ampersand have to
        // be escaped to show as they are.
        Verdict(VerdictKind::vdFailed,
                QString("<p><b>FAIL</b>: the test could not go on: %1.</p>").arg(reason.toHtmlEscaped()));
        EndOfTest();
        return;
    }
    // Nothing was learnt about the radio link: the verdict is about the connection.
    QString made;
    // Three wordings: no run came back; 12 runs without a failure read "after 12 runs, all of
    // which came back intact"; 12 runs with 2 failures read "after 12 runs, 10 of which came back
    // intact".
    if (done == 0)
        made = "before the first run came back.";
    else if (m_runner->Failures() == 0)
        made = QString("after %1 runs, all of which came back intact.").arg(done);
    else
        made = QString("after %1 runs, %2 of which came back intact.").arg(done).arg(m_runner->Successes());
    // The button's name is filled in from kBegin, so the instruction keeps matching the label if
    // that text is changed.
    const QString detail = QString("<p><b>Radio lost</b>: %1 %2</p>"
                                   "<p>Check the cable between the computer and the local radio (and the USB "
                                   "serial adapter, if one is used) and the radio's power, then press <b>%3</b>: "
                                   "the port is opened again and the test starts over. <b>Troubleshoot</b> lists "
                                   "more checks.</p>")
                               .arg(reason.toHtmlEscaped())
                               .arg(made)
                               .arg(kBegin);
    Verdict(VerdictKind::vdRadioLost, detail);
    EndOfTest();
}

// Only the status text changes here. The button still reads Stop, so the user can give up while
// the radio is being looked for.
void PointToPointLoopbackContent::Reopening(QString port)
{
    m_status->setHtml(QString("<p>The local radio's port %1 is being opened again and the radio looked for; "
                              "the test starts when it answers ...</p>")
                          .arg(port.toHtmlEscaped()));
}

void PointToPointLoopbackContent::Reopened(QString port)
{
    // The found set now holds the radio found again; the side bar shows it.
    if (m_found && m_found->Contains(port)) {
        // The found set may hold a new device object for the port. Taking it over lets OnExit and
        // a repeated test work with the radio found again and not the earlier one.
        m_radio = m_found->Entry(port).device;
        if (m_sideBar) {
            // The entries are rebuilt first, so that the settings written next go to the entry of
            // the found set as it is now.
            m_sideBar->RefreshEntries();
            m_sideBar->UpdateEntry(port, m_found->Settings(port));
        }
    }
    // Stands outside the check above: the test goes on, and says so, even when the found set has
    // no entry for the port.
    m_status->setHtml(QString("<p>Testing: run 1 of %1 ...</p>").arg(qMax(m_runner->TotalRuns(), 1)));
}

// Sets the page text, the left button and the condition for going back together, so that the
// button's label agrees with where it leads. A failed test and a lost radio differ only in their
// text.
void PointToPointLoopbackContent::Verdict(VerdictKind verdict, const QString &detail)
{
    if (verdict == VerdictKind::vdPassed) {
        m_status->setHtml(WithParagraph(m_successText, detail));
        LeftLabel("Remote Setup");
        HideLeft();
        // Set although the button is hidden, so that the troubleshooting condition of an earlier
        // failed test does not outlive this pass.
        m_troubleshoot = PointToPointLoopbackPage::cdRemoteSetup;
    } else {
        m_status->setHtml(WithParagraph(verdict == VerdictKind::vdRadioLost ? m_lostText : m_failureText, detail));
        LeftLabel("Troubleshoot");
        ShowLeft();
        m_troubleshoot = PointToPointLoopbackPage::cdTroubleshoot;
    }
}

// The common end of tests that the runner reports as finished or failed. Restoring kBegin is what
// lets the next click start a test. A test stopped by the user does not come here; ApplyActivated
// enables the buttons itself.
void PointToPointLoopbackContent::EndOfTest()
{
    RightLabel("Main Menu");
    RightEnabled(true);
    LeftEnabled(true);
    m_runBtn->setText(kBegin);
}

void PointToPointLoopbackContent::OnStatsActivated()
{
    m_statsToggle->setToolTip("Shrink Statistics");
    // The status is hidden before the statistics are shown, so the layout does not have to fit
    // both at once. The hidden text is still updated and is current when it returns.
    m_status->hide();
    m_stats->show();
}

// The reverse of OnStatsActivated; together they keep one of the two panes visible. The counts in
// the hidden statistics go on being updated.
void PointToPointLoopbackContent::OnStatsDeactivated()
{
    m_statsToggle->setToolTip("Expand Statistics");
    m_stats->hide();
    m_status->show();
}
