#pragma once

#include "NavigationInterface.h"
#include "PageTransitionInterface.h"

#include <QFrame>

class DevicesFound;
class QTextEdit;
class SearchManager;

// How to prepare the local radio of the loopback test, read from
// "./html/LoopbackLocalSetupContent.html"; going on chooses the checks of the scan
// that follows. Owned by the wizard frame.
class PointToPointLoopbackLocalSetupContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    PointToPointLoopbackLocalSetupContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                          QWidget *parent = nullptr);

    void OnExit(TransitionEvent &event) override;

    QTextEdit *Text() const { return m_text; }

private:
    QTextEdit *m_text = nullptr;
    DevicesFound *m_found = nullptr;
};
