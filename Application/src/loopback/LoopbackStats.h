// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class HelpTextEdit;
class InformationComboBox;
class InformationLabel;
class QProgressBar;
class QSpinBox;
class QTableWidget;

// The loopback test's settings and counters: run count and pass mark selectors,
// the successes and failures of the current test, and a help pane for them.
// Owned by the loopback test content, which feeds it the counts.
class LoopbackStats : public QFrame
{
    Q_OBJECT

public:
    explicit LoopbackStats(QWidget *parent = nullptr);

    // Both counts back to 0.
    void Reset();
    void AddSuccess();
    void AddFailure();

    int RunCount() const { return m_runCount; }
    int Criteria() const { return m_criteria; }
    int Successes() const { return m_successes; }
    int Failures() const { return m_failures; }

    // Sets the run count (0 to 255) or the pass mark (entry index = percent).
    void SelectRunCount(int runs);
    void SelectCriteria(int percent);

    // A run count chooser as the loopback pages have it: "runCountCb", 0 to 255, typed or
    // stepped, handing `helpText` to `help` when the mouse enters it.
    static QSpinBox *RunCountBox(QWidget *parent, HelpTextEdit *help, const QString &helpText);
    // `progress` at rest: nothing made yet of a series of `runs` runs (0 still makes one).
    static void IdleProgress(QProgressBar *progress, int runs);

signals:
    // The user chose another run count.
    void RunCountSelected(int runs);

public slots:
    void RunCountChanged(int index);
    void CriteriaChanged(int index);

private:
    static QString CountText(int count);

    HelpTextEdit *m_helpText = nullptr;
    QTableWidget *m_table = nullptr;
    QSpinBox *m_runCountCb = nullptr;
    InformationComboBox *m_criteriaCb = nullptr;
    InformationLabel *m_successesCount = nullptr;
    InformationLabel *m_failuresCount = nullptr;
    int m_runCount = 0;
    int m_successes = 0;
    int m_failures = 0;
    int m_criteria = 95;
};
