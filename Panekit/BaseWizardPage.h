// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"
#include "NavigationContainer.h"

#include <QFrame>
#include <QString>

#include <string>

class QGridLayout;
class QKeyEvent;
class QPushButton;
class QVBoxLayout;
class LogControlsFrame;

// The wizard frame: one header and one content at a time above a row with the
// Home, left (Back) and right (Continue) buttons and the log controls. It owns
// the installed widgets and its navigation container; the main window owns it.
// Keyboard: Enter presses the right button (the default one) unless the focused
// control uses it; Alt+H, Alt+B and Alt+C press Home, left and right; a new content
// gets the focus on its first control (or on the right button when it has none).
// Tab goes through the header and the content first, then Home, Back and Continue,
// and the log controls last.
class PANEKIT_EXPORT BaseWizardPage : public QFrame
{
    Q_OBJECT
public:
    explicit BaseWizardPage(QWidget *parent = nullptr);
    ~BaseWizardPage() override;

    // Install a widget and hand back the one it replaces (null the first time);
    // the caller disposes of the returned widget.
    QWidget *AddHeader(QWidget *header);
    QWidget *AddContent(QWidget *content);
    QWidget *Header() const { return m_header; }
    QWidget *Content() const { return m_content; }

    NavigationContainer &Navigator() { return m_navigator; }
    LogControlsFrame *LogControls() const { return m_logControls; }

    void EnableHome(bool state);
    void LeftEnabled(bool state);
    void RightEnabled(bool state);
    void ShowLeft(bool state);
    void ShowRight(bool state);
    void LeftLabel(const QString &label);
    void LeftLabel(const std::string &label);
    void LeftLabel(const char *label);
    void RightLabel(const QString &label);
    void RightLabel(const std::string &label);
    void RightLabel(const char *label);

    bool HomeEnabled() const;
    bool IsLeftEnabled() const;
    bool IsRightEnabled() const;
    bool IsLeftShown() const;
    bool IsRightShown() const;
    QString LeftText() const;
    QString RightText() const;

    // Connect a button press to receiver's slot, given by signature ("NavigateForward()").
    bool RegisterHomeActivate(QObject *receiver, const std::string &slot);
    bool RegisterLeftActivate(QObject *receiver, const std::string &slot);
    bool RegisterRightActivate(QObject *receiver, const std::string &slot);

    // Focuses the content's first control that takes the focus, else the right button.
    void FocusFirstControl();

signals:
    void HomeActivated();
    void LeftActivated();
    void RightActivated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *Replace(QWidget *&slot, QWidget *widget, QVBoxLayout *area);
    static void Press(QPushButton *button);
    void OrderTabs();
    static bool IsControl(const QWidget *widget);

    NavigationContainer m_navigator{this};
    QVBoxLayout *m_headerArea = nullptr;
    QVBoxLayout *m_contentArea = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_home = nullptr;
    QPushButton *m_left = nullptr;
    QPushButton *m_right = nullptr;
    LogControlsFrame *m_logControls = nullptr;
};
