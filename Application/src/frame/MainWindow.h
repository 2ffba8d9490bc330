// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/ButtonState.h"
#include "frame/TransitionEvent.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <string>

class BaseConfigContent;
class BaseWizardPage;
class LogDockWidget;
class MainWindowForm;
class WizardPage;
struct PageTransitionElement;

// The program's one window: hosts the wizard frame, turns its Back, Continue
// and Home buttons into page switches, and wires the log controls to the
// loggers. Owns the current page and, for the run, the page factory singleton.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The page switch for one event. False when it stopped: the current page
    // refused to be left, the next page refused to be entered, or the row names
    // a page the factory does not know (an error line is logged and nothing changes).
    bool Navigate(TransitionEvent &event);
    // Makes a new page of that name current with the given button states, as the
    // Home switch does for "Control"; false (nothing changed) when it cannot.
    bool SwitchTo(const std::string &pageName, TransitionEvent &event, const ButtonState &left,
                  const ButtonState &right);

    WizardPage *CurrentPage() const { return m_currentPage.get(); }
    BaseWizardPage *Wizard() const;
    LogDockWidget *LogDock() const { return m_logDock; }

public slots:
    void NavigateForward();
    void NavigateBackward();
    void EventLoggerLocationChanged(std::string change);
    void LoggerLocationChanged(std::string change);
    void OnTraceToggled(bool checked);
    void OnLogToggled(bool checked);
    void OnLogReceiveHexToggled(bool);
    void OnLogSentHexToggled(bool);
    void OnLogLevelControlCurrentIndexChanged(QString arg1);
    void OnHomeActivated();
    void HomeEnableChanged(bool state);

protected:
    // Closing during a write waits for it to end (the page says so): a radio must not be
    // left half written. The window closes once the radio was written.
    void closeEvent(QCloseEvent *event) override;

private:
    // The current page's content when it is writing a radio now, else null.
    BaseConfigContent *WritingContent() const;
    // Steps shared by the page switch and the Home switch, from CanEnter on; takes the page.
    bool Enter(WizardPage *next, TransitionEvent &event, const ButtonState &left, const ButtonState &right);
    void Install(WizardPage *page);
    void ApplyButtons(const ButtonState &left, const ButtonState &right);
    void SetupLogDock();

    std::unique_ptr<MainWindowForm> m_form;
    std::unique_ptr<WizardPage> m_currentPage;
    LogDockWidget *m_logDock = nullptr;
};
