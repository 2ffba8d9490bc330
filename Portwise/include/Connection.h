// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include <QObject>

class QAction;

// A checkable "Connection" action for a tool bar or menu, with helpers that
// announce a connect or disconnect without changing the action's checked state.
// Owned by whoever shows the action.
class PORTWISE_EXPORT Connection : public QObject
{
    Q_OBJECT

public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override = default;

    QAction *Action() const { return m_action; }
    void Connect();
    void Disconnect();

signals:
    void ConnectionChanged(bool connected);

private:
    QAction *m_action = nullptr;
};
