// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"

#include <QFrame>
#include <QString>

class QTextEdit;

// A loopback set-up step: one instruction text ("content") read from an HTML file, in a
// white box as tall as the text. Base of the local and remote radio steps; owned by the
// wizard frame.
class LoopbackSetupContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    LoopbackSetupContent(NavigationContainer &container, const QString &htmlFile, QWidget *parent = nullptr);

    QTextEdit *Text() const { return m_text; }

private:
    QTextEdit *m_text = nullptr;
};
