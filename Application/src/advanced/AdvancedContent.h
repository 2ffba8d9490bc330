// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"

#include <QFrame>

class DevicesFound;
class QTabWidget;
class QTextEdit;
class SearchManager;

// Advanced view of the radios (page "Advanced", reached only by name): a title
// and the tabs "Find Devices" and "Commumication". Created by AdvancedPage;
// owned by the wizard frame.
class AdvancedContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    AdvancedContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                    QWidget *parent = nullptr);

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QTextEdit *m_title = nullptr;
    QTabWidget *m_tabs = nullptr;
};
