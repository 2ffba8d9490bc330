// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/LoopbackStats.h"

#include "HelpResources.h"
#include "HelpTextEdit.h"
#include "InformationComboBox.h"
#include "InformationControlStyle.h"
#include "InformationLabel.h"
#include "PanekitLog.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds a four-row table of loopback settings and counters above a help pane, and keeps plain
// integer copies of what the table shows. Choices made in the two selectors reach those copies
// through RunCountChanged and CriteriaChanged, so the getters need not ask the widgets. The
// counters go the other way: Reset, AddSuccess and AddFailure change the integer and then rewrite
// its label. SelectRunCount and SelectCriteria only move the widget and leave the copy to the
// change slot.
const char *const helpSlot = "InsertHelp(HelpResources)";

HelpResources Help(const QString &title, const QString &text)
{
    HelpResources help;
    help.InsertText(title, text);
    return help;
}

} // namespace

LoopbackStats::LoopbackStats(QWidget *parent) : QFrame(parent)
{
    setObjectName("LoopbackStats");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The help pane is built first because the rows register it as their receiver, although it is
    // laid out last, beneath the table.
    auto *helpFrame = new QFrame(this);
    helpFrame->setObjectName("helpFrame");
    auto *helpLayout = new QVBoxLayout(helpFrame);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    m_helpText = new HelpTextEdit(helpFrame);
    m_helpText->setObjectName("helpText");
    // Room for a few lines of help at any font size; a longer help scrolls.
    m_helpText->setMaximumHeight(5 * m_helpText->fontMetrics().lineSpacing() + 2 * m_helpText->frameWidth());
    helpLayout->addWidget(m_helpText);

    auto *parametersContainer = new QFrame(this);
    parametersContainer->setObjectName("parametersContainer");
    auto *parametersLayout = new QVBoxLayout(parametersContainer);
    parametersLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(4, 2, parametersContainer);
    m_table->setObjectName("settingsTable");
    QFont font = m_table->font();
    font.setPointSize(12);
    m_table->setFont(font);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setColumnWidth(0, 120);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // All four rows stay in view; the help pane gives way.
    m_table->setMinimumHeight(4 * m_table->verticalHeader()->defaultSectionSize() + 2 * m_table->frameWidth());
    parametersLayout->addWidget(m_table);

    layout->addWidget(parametersContainer, 1);
    layout->addWidget(helpFrame);

    // Puts a caption in column 0 and its control in column 1, and returns the caption so that the
    // caller can attach the help text.
    auto addRow = [this](int row, const char *caption, const char *name, QWidget *control) {
        auto *label = new InformationLabel(caption, true, m_table);
        label->setObjectName(name);
        label->RegisterReceiver(m_helpText, helpSlot);
        m_table->setCellWidget(row, 0, label);
        m_table->setCellWidget(row, 1, control);
        return label;
    };

    const QString runCountHelp = "\n\nSelect the number of Runs to execute during this loopback test";
    m_runCountCb = RunCountBox(m_table, m_helpText, runCountHelp);
    addRow(0, " Run Count:", "Run Count LB", m_runCountCb)->Info(Help("Run Count:", runCountHelp));

    m_successesCount = new InformationLabel(CountText(0), true, m_table);
    m_successesCount->setObjectName("Successes Count LB");
    m_successesCount->Info(Help("Successes Count:", "\n\nThis is the number of successful runs that have currently "
                                                    "been executed during this loopback test"));
    m_successesCount->RegisterReceiver(m_helpText, helpSlot);
    addRow(1, " Successes ", "Successes LB", m_successesCount)->Info(m_successesCount->Info());

    m_failuresCount = new InformationLabel(CountText(0), true, m_table);
    m_failuresCount->setObjectName("Failures Count LB");
    m_failuresCount->Info(
        Help("Failures Count:", "\n\nThis is the number of runs that have currently failed during this loopback test"));
    m_failuresCount->RegisterReceiver(m_helpText, helpSlot);
    addRow(2, " Failures ", "Failures LB", m_failuresCount)->Info(m_failuresCount->Info());

    m_criteriaCb = new InformationComboBox(false, m_table);
    m_criteriaCb->setObjectName("testCriteriaCb");
    // The 101 entries run from 0 to 100, so an entry's index is the percentage itself: index 95
    // reads 95. CriteriaChanged and SelectCriteria depend on this.
    for (int i = 0; i <= 100; ++i)
        m_criteriaCb->AddItem(QString("  %1").arg(i));
    m_criteriaCb->Info(Help("Test Criteria:", "\n\nSelect the percentage value for determining a successful test"));
    m_criteriaCb->RegisterReceiver(m_helpText, helpSlot);
    addRow(3, " Test Criteria :", "Test Criteria LB", m_criteriaCb)
        ->Info(Help("Test Criteria ", "\n\nThis is the percentage of total runs that determine a successful test"));

    // Copied by hand because the connections are made only below; this also replaces the header's
    // 95 with the box's actual index.
    m_runCount = m_runCountCb->value();
    m_criteria = m_criteriaCb->CurrentIndex();
    connect(m_runCountCb, QOverload<int>::of(&QSpinBox::valueChanged), this, &LoopbackStats::RunCountChanged);
    // The slot is given as text, so a renamed or retyped CriteriaChanged would still compile; only
    // the returned flag shows the miss.
    if (!m_criteriaCb->RegisterIndexChanged(this, "CriteriaChanged(int)"))
        TW_LOG(lcGui, logError, "LoopbackStats: the criteria box did not get connected");
}

QSpinBox *LoopbackStats::RunCountBox(QWidget *parent, HelpTextEdit *help, const QString &helpText)
{
    // A number typed or stepped, not a pick among 256 entries.
    auto *runCount = new InformationControlStyle<QSpinBox>(parent);
    runCount->setObjectName("runCountCb");
    runCount->setRange(0, 255);
    runCount->setAccelerated(true);
    runCount->Info(Help("Run Count:", helpText));
    runCount->RegisterReceiver(help, helpSlot);
    return runCount;
}

void LoopbackStats::IdleProgress(QProgressBar *progress, int runs)
{
    // A QProgressBar whose minimum and maximum are both 0 shows a busy animation, so the maximum
    // is at least 1: a count of 0 gives 0 of 1 runs, a count of 50 gives 0 of 50.
    progress->setRange(0, qMax(runs, 1));
    progress->setValue(0);
    // Set again each time, because the loopback page replaces the format with fixed text when a
    // test ends.
    progress->setFormat("%v of %m runs");
}

QString LoopbackStats::CountText(int count)
{
    return QString("       %1").arg(count);
}

void LoopbackStats::Reset()
{
    // Only the results are cleared; the chosen run count and pass mark stay for the next test.
    m_successes = 0;
    m_failures = 0;
    m_successesCount->setText(CountText(0));
    m_failuresCount->setText(CountText(0));
}

void LoopbackStats::AddSuccess()
{
    m_successesCount->setText(CountText(++m_successes));
}

void LoopbackStats::AddFailure()
{
    m_failuresCount->setText(CountText(++m_failures));
}

void LoopbackStats::SelectRunCount(int runs)
{
    // QSpinBox clamps to its range, so 300 becomes 255, and it signals only a real change; that
    // signal updates m_runCount.
    m_runCountCb->setValue(runs);
}

void LoopbackStats::SelectCriteria(int percent)
{
    m_criteriaCb->CurrentIndex(percent);
}

void LoopbackStats::RunCountChanged(int index)
{
    // Stored before the signal goes out, so a receiver that calls RunCount, as the test page does,
    // already gets the new value.
    m_runCount = index;
    emit RunCountSelected(index);
}

void LoopbackStats::CriteriaChanged(int index)
{
    // Nothing is emitted: the pass mark is read when a test starts, so a change made during a test
    // counts for the next one.
    m_criteria = index;
}
