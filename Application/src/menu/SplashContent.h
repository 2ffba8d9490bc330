// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QStringList>

class QTextEdit;

// Body of the welcome page: one read-only text ("message") showing
// "SplashBody.html", headed by a notice of the preferences that were refused
// at start. Purely informational; owned by the wizard frame.
class SplashContent : public QFrame
{
    Q_OBJECT

public:
    explicit SplashContent(QWidget *parent = nullptr);

    // The notice for refused preferences (HTML), empty when there are none.
    static QString PreferencesNotice(const QStringList &problems);

private:
    QTextEdit *m_message = nullptr;
};
