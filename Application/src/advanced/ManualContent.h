// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/DevicesFound.h>
#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <string>

class DeviceFinder;
class DialogBox;
class EEPromViewer;
class HelpTextEdit;
class InformationComboBox;
class InformationLabel;
class LoopbackRunner;
class ParametersTable;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class SearchManager;

// The manual workbench for one radio: pick it in a device finder, run loopback
// series with a 95 % pass mark (the hard-reset button turns green or red), re-find
// or hard-reset it, and look at parameters and stored profiles in dialogs. The
// series and the maintenance operations run in the engine's LoopbackRunner.
// Owned by the wizard frame; owns its finder, runner and dialogs.
class ManualContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    ManualContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                  QWidget *parent = nullptr);
    ~ManualContent() override;

    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    DeviceFinder *Finder() const { return m_finder; }
    LoopbackRunner *Runner() const { return m_runner; }
    ParametersTable *Parameters() const { return m_parametersTable; }
    DialogBox *AdvancedDialog() const;
    QTextEdit *Status() const { return m_status; }
    int Successes() const { return m_successes; }
    int Failures() const { return m_failures; }

    // The pass mark of a manual series, in percent.
    static constexpr int passMark = 95;
    // What "Write 1st Quarter" is about: the first quarter of the 256-byte memory.
    static constexpr size_t firstQuarterBytes = 0x40;

public slots:
    void DeviceSelected(QString port);
    void RePostUI();
    void HardResetCompleted(QString port, bool ok);
    void ChangeSettingsActivated();
    void DeviceRefound(QString port, bool ok);
    void SearchDone();
    void ApplyActivated();
    void HardResetActivated();
    void SwitchToLoopBackActivated();
    void WriteActivated();
    void ParametersAccepted();
    void ParametersRejected();
    void BaudChanged(std::string rate);
    // "Export settings…": a save dialog; the selected radio's settings go to a YAML file.
    void ExportSettingsActivated();
    // "Compare with file…": an open dialog; the differences between the radio and a
    // settings file or profile are listed.
    void CompareSettingsActivated();

private slots:
    void RunCompleted(bool passed, int successes, int failures);
    void SeriesFinished(bool passed, int successes, int failures);
    void SeriesFailed(QString reason);

private:
    DevicesFound::DevicePtr SelectedRadio() const;
    static bool Qualifies(const DevicesFound::DevicePtr &radio);
    // Puts the radio's query into its loopback state (and a previous radio's back).
    void HoldRadio(const DevicesFound::DevicePtr &radio);
    void ReleaseRadio();
    void ShowProblem(const QString &text);
    void BuildSettingsTable();
    void EnableOperations(bool enabled);
    // The buttons that work on a radio: usable only with a radio selected and nothing under way.
    void UpdateButtons();
    // The progress bar between series: the runs the next one makes.
    void IdleProgress();

    QTextEdit *m_title = nullptr;
    QTextEdit *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    HelpTextEdit *m_helpText = nullptr;
    QTableWidget *m_settingsTable = nullptr;
    QPushButton *m_hardReset = nullptr;
    QPushButton *m_runBtn = nullptr;
    QPushButton *m_ping = nullptr;
    QPushButton *m_writeFirstQuarter = nullptr;
    QPushButton *m_switchState = nullptr;
    QPushButton *m_exportSettings = nullptr;
    QPushButton *m_compareSettings = nullptr;
    QSpinBox *m_runCountCb = nullptr;
    InformationComboBox *m_parityCb = nullptr;
    InformationLabel *m_successesCount = nullptr;
    InformationLabel *m_failuresCount = nullptr;
    DeviceFinder *m_finder = nullptr;
    ParametersTable *m_parametersTable = nullptr;
    ParametersTable *m_advancedTable = nullptr;
    QPointer<DialogBox> m_dialog;
    // Without parent until it becomes a tab of the dialog.
    EEPromViewer *m_viewer = nullptr;
    LoopbackRunner *m_runner = nullptr;
    SearchManager *m_manager = nullptr;
    DevicesFound *m_found = nullptr;
    // The radio worked on while an operation runs, and the port held in loopback.
    DevicesFound::DevicePtr m_radio;
    std::string m_loopbackPort;
    int m_successes = 0;
    int m_failures = 0;
};
