// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTabWidget;
class QTextEdit;

// Tabbed dialog with an optional text panel and Cancel (left) / OK (right)
// buttons; OK emits accepted(), Cancel rejected(). Owned by its parent, or by
// the content that created it without one.
class PANEKIT_EXPORT DialogBox : public QDialog
{
    Q_OBJECT
public:
    explicit DialogBox(QWidget *parent = nullptr);

    // Takes ownership of the page; returns the tab index.
    int AddTab(QWidget *page, const QString &title);
    // Shows the text (HTML or plain) in the panel below the tabs.
    void AddConfigText(const QString &text);
    void ShowLeft(bool state);
    void ShowRight(bool state);

    QTabWidget *Tabs() const { return m_tabs; }
    QString ConfigText() const;

private:
    QTabWidget *m_tabs = nullptr;
    QTextEdit *m_configText = nullptr;
    QPushButton *m_left = nullptr;
    QPushButton *m_right = nullptr;
};
