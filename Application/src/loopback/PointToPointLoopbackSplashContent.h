// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"

#include <QFrame>
#include <QString>

class DevicesFound;
class QTextEdit;
class SearchManager;

// Overview of the loopback test, read from "LoopbackSplash.html". Remembers
// the condition it was entered with and leaves by it: after a failed test the
// wizard goes straight to the remote radio's set-up. Owned by the wizard frame.
class PointToPointLoopbackSplashContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    PointToPointLoopbackSplashContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                      QWidget *parent = nullptr);

    void OnEnter(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    QTextEdit *Title() const { return m_title; }
    int EntryCondition() const { return m_entryCondition; }

protected:
    // The same form with another text; used by the restart content.
    PointToPointLoopbackSplashContent(NavigationContainer &container, const QString &htmlFile, QWidget *parent);

private:
    QTextEdit *m_title = nullptr;
    QTextEdit *m_message = nullptr;
    int m_entryCondition = 0;
};
