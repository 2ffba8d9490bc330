// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QString>
#include <QTextEdit>

#include <string>

// A rich-text face that behaves as a button: a click or Space activates it, and with
// the flag set a click on an activated button deactivates it again. Enter activates
// it and is then left to the page (whose Continue it is). The face comes from an HTML
// file or from text; its first line names it for screen readers, the rest describes
// it. Owned by its parent widget or its creator.
class PANEKIT_EXPORT HtmlActionButton : public QTextEdit
{
    Q_OBJECT
    // Style sheets address the selected face as HtmlActionButton[activated="true"].
    Q_PROPERTY(bool activated READ IsActivated)
public:
    explicit HtmlActionButton(QWidget *parent = nullptr);

    // Sets the face from an HTML file; a missing or unreadable file keeps the
    // current face and returns false.
    bool LoadHtml(const QString &path);
    bool LoadHtml(const std::string &path);
    bool LoadHtml(const char *path);

    bool RegisterActivated(QObject *receiver, const std::string &slot);
    bool RegisterDeactivated(QObject *receiver, const std::string &slot);
    bool UnregisterActivated(QObject *receiver, const std::string &slot);
    bool UnregisterDeactivated(QObject *receiver, const std::string &slot);

    void Enable(bool state);
    bool Enabled() const;

    // Change the state and emit the matching signal; nothing happens when the
    // button is already in that state.
    void Activate();
    void Deactivate();
    bool IsActivated() const { return m_activated; }

    // Set by callers: when true a click on an activated button deactivates it.
    void Flag(bool state) { m_flag = state; }
    bool Flag() const { return m_flag; }

signals:
    void Activated();
    void Deactivated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void Clicked();
    void Repolish();
    void NameFromFace();

    bool m_activated = false;
    bool m_flag = false;
    bool m_pressed = false;
};
