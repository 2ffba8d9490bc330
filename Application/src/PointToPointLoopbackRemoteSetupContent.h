#pragma once

#include "NavigationInterface.h"
#include "PageTransitionInterface.h"

#include <QFrame>

class QTextEdit;

// How to prepare the remote radio of the loopback test, read from
// "./html/LoopbackRemoteSetupContent.html". Owned by the wizard frame.
class PointToPointLoopbackRemoteSetupContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    PointToPointLoopbackRemoteSetupContent(NavigationContainer &container, QWidget *parent = nullptr);

    QTextEdit *Text() const { return m_text; }

private:
    QTextEdit *m_text = nullptr;
};
