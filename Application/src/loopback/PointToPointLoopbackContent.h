// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/DevicesFound.h>
#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"

#include <QFrame>
#include <QPointer>
#include <QString>

class ActionButtonTwoState;
class DeviceFinder;
class LoopbackRunner;
class LoopbackStats;
class QProgressBar;
class QPushButton;
class QTextEdit;
class SearchManager;

// The loopback test page: starts and stops a test of the selected radio through the
// engine's LoopbackRunner, shows its progress and the verdict, and steers the wizard
// towards troubleshooting after a failure. Owned by the wizard frame; owns the runner.
class PointToPointLoopbackContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    PointToPointLoopbackContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                QWidget *parent = nullptr);
    ~PointToPointLoopbackContent() override;

    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    LoopbackStats *Stats() const { return m_stats; }
    QTextEdit *Status() const { return m_status; }
    LoopbackRunner *Runner() const { return m_runner; }
    int Troubleshoot() const { return m_troubleshoot; }

public slots:
    void ApplyActivated();
    void OnStatsActivated();
    void OnStatsDeactivated();

private slots:
    void RunCompleted(bool passed, int successes, int failures);
    void TestFinished(bool passed, int successes, int failures);
    void TestFailed(QString reason);
    void Reopening(QString port);
    void Reopened(QString port);
    void RunCountSelected(int runs);

private:
    // The radio under test, or null; it qualifies when its port is known.
    DevicesFound::DevicePtr SelectedRadio() const;
    static bool Qualifies(const DevicesFound::DevicePtr &radio);
    void EndOfTest();
    // The progress bar at rest: nothing made yet of the runs a test would make.
    void IdleProgress();
    enum class VerdictKind {
        vdPassed = 0,
        vdFailed,    // the link failed the pass mark, or the test could not go on
        vdRadioLost, // the port stopped working: nothing was learnt about the link
    };
    // The verdict's page text with `detail` added, and where Back leads.
    void Verdict(VerdictKind verdict, const QString &detail);

    QTextEdit *m_title = nullptr;
    QTextEdit *m_status = nullptr;
    QPushButton *m_runBtn = nullptr;
    QProgressBar *m_progress = nullptr;
    LoopbackStats *m_stats = nullptr;
    ActionButtonTwoState *m_statsToggle = nullptr;
    QPointer<DeviceFinder> m_sideBar;
    LoopbackRunner *m_runner = nullptr;
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    // The radio of the last test, kept (whatever happens to the found set) so that a
    // test can be begun again after its port was lost.
    DevicesFound::DevicePtr m_radio;
    QString m_successText = "Success";
    QString m_failureText = "Failure";
    QString m_lostText;
    int m_troubleshoot = 0;
};
