// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"

#include <QFrame>
#include <QMap>
#include <QString>

class QTextEdit;
class QVBoxLayout;

// A page content made of a framed title text ("title" in "titleContainer") and,
// when a file is named, a second text ("content"), both read from HTML files.
// Base of the text-only steps of the workflows; owned by the wizard frame.
class TextPanelContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    TextPanelContent(NavigationContainer &container, const QString &titleFile, const QString &contentFile,
                     QWidget *parent = nullptr);

    QTextEdit *Title() const { return m_title; }
    // Null when no content file was named.
    QTextEdit *Text() const { return m_content; }

protected:
    QVBoxLayout *Layout() const { return m_layout; }
    // Shows the content file again with each placeholder ("%NAME%") replaced by its text.
    void FillContent(const QMap<QString, QString> &values);

private:
    QVBoxLayout *m_layout = nullptr;
    QTextEdit *m_title = nullptr;
    QTextEdit *m_content = nullptr;
    QString m_contentHtml; // the content file as read
};
