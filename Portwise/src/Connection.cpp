// SPDX-License-Identifier: GPL-3.0-or-later
#include "Connection.h"

#include <QAction>
#include <QIcon>

// Keeps one checkable action, unchecked at the start, as the connection's state. A request to
// connect or disconnect is announced only when the action does not already show the wanted state.
Connection::Connection(QObject *parent) : QObject(parent)
{
    m_action = new QAction(QIcon(QStringLiteral(":/images/connect.png")), QStringLiteral("Connection"), this);
    m_action->setCheckable(true);
    m_action->setChecked(false);
}

void Connection::Connect()
{
    if (!m_action->isChecked()) {
        emit m_action->toggled(true);
        emit ConnectionChanged(true);
    }
}

void Connection::Disconnect()
{
    if (m_action->isChecked()) {
        emit m_action->toggled(false);
        emit ConnectionChanged(false);
    }
}
