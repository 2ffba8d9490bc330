// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionButton.h"

#include "SlotConnector.h"

#include <QEvent>

// Relays Qt's clicked signal as Activated, which receivers attach to by slot signature through
// SlotConnector. Tooltip changes arriving in event() supply the accessible name as long as the
// button has no text.
ActionButton::ActionButton(QWidget *parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ActionButton::Activated);
}

bool ActionButton::RegisterActivated(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Connect(this, "Activated()", receiver, slot);
}

bool ActionButton::UnregisterActivated(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Disconnect(this, "Activated()", receiver, slot);
}

void ActionButton::NameFromToolTip(QPushButton &button, const QEvent &event)
{
    if (event.type() == QEvent::ToolTipChange && button.text().isEmpty())
        button.setAccessibleName(button.toolTip());
}

bool ActionButton::event(QEvent *event)
{
    NameFromToolTip(*this, *event);
    return QPushButton::event(event);
}

void ActionButton::Icon(const QIcon &icon)
{
    setIcon(icon);
    // Only enlarges: a width of 16 becomes 24 by 24, while a null icon or a width of 24 or more
    // leaves the size alone.
    if (!icon.isNull() && iconSize().width() < 24)
        setIconSize(QSize(24, 24));
}
