// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionButton.h"

#include "SlotConnector.h"

#include <QEvent>

ActionButton::ActionButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ActionButton::Activated);
}

bool ActionButton::RegisterActivated(QObject* receiver, const std::string& slot)
{
    return SlotConnector::Connect(this, "Activated()", receiver, slot);
}

bool ActionButton::UnregisterActivated(QObject* receiver, const std::string& slot)
{
    return SlotConnector::Disconnect(this, "Activated()", receiver, slot);
}

bool ActionButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange && text().isEmpty())
        setAccessibleName(toolTip());
    return QPushButton::event(event);
}

void ActionButton::Icon(const QIcon& icon)
{
    setIcon(icon);
    if (!icon.isNull() && iconSize().width() < 24)
        setIconSize(QSize(24, 24));
}
