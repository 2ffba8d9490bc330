// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NavigationContainer.h"
#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"
#include "frame/PageTransitionTable.h"

#include <QObject>

#include <memory>
#include <string>

class QWidget;

// One state of the wizard: names its transition table and builds its header and
// content widgets on demand. Created by WizardPageFactory, owned by the main
// window while current; the widgets it builds belong to the wizard frame.
class WizardPage : public QObject, public PageTransitionInterface
{
    Q_OBJECT

public:
    WizardPage(NavigationContainer &container, std::string name, const PageTransitionElement *rows);
    ~WizardPage() override;

    // Runs SetCondition, then looks the event up; never null (raises general::UnhandledEvent).
    const PageTransitionElement *FindTransition(TransitionEvent &event);

    bool ConnectHomeEnabled(QObject *receiver, std::string slotSignature);
    bool DisconnectHomeEnabled(QObject *receiver, std::string slotSignature);

    virtual QWidget *Header() = 0;
    virtual QWidget *Content() = 0;

    const std::string &Name() const { return m_name; }
    const PageTransitionTable &Table() const { return *m_table; }

signals:
    void HomeEnabledSignal(bool state);

protected:
    NavigationContainer &Container() { return m_navigation.Navigator(); }

    std::string m_name;
    std::unique_ptr<PageTransitionTable> m_table;
    NavigationInterface m_navigation;
};
