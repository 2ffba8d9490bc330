// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QTextEdit;

// Header of the welcome page: one read-only text ("welcome") showing
// "SplashHeader.html". Owned by the wizard frame once installed.
class SplashHeader : public QFrame
{
    Q_OBJECT

public:
    explicit SplashHeader(QWidget *parent = nullptr);

private:
    QTextEdit *m_welcome = nullptr;
};
