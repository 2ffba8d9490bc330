// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionButtonTwoState.h"

#include "ActionButton.h"
#include "SlotConnector.h"

#include <QAction>

// Gives user presses and calls to Activate or Deactivate one path: both change the checked state,
// and OnToggled then swaps the icon, updates the action and emits the matching signal. Qt emits
// toggled only when the state really changes, so a second Activate in a row does nothing. The
// action is held by a QPointer, so it may be destroyed before the button.
ActionButtonTwoState::ActionButtonTwoState(const QIcon &deactivatedIcon, const QIcon &activatedIcon, QAction *action,
                                           QWidget *parent)
    : QPushButton(parent), m_deactivatedIcon(deactivatedIcon), m_activatedIcon(activatedIcon), m_action(action)
{
    setCheckable(true);
    setIcon(m_deactivatedIcon);
    if (m_action) {
        setToolTip(m_action->toolTip());
        // Only the deactivated icon is tested, as it is the one shown at the start.
        if (!m_action->text().isEmpty() && m_deactivatedIcon.isNull())
            setText(m_action->text());
    }
    connect(this, &QPushButton::toggled, this, &ActionButtonTwoState::OnToggled);
}

bool ActionButtonTwoState::RegisterActivated(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Connect(this, "Activated()", receiver, slot);
}

bool ActionButtonTwoState::RegisterDeactivated(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Connect(this, "Deactivated()", receiver, slot);
}

void ActionButtonTwoState::Activate()
{
    setChecked(true);
}

void ActionButtonTwoState::Deactivate()
{
    setChecked(false);
}

void ActionButtonTwoState::OnToggled(bool on)
{
    setIcon(on ? m_activatedIcon : m_deactivatedIcon);
    if (m_action) {
        // A checkable action follows the state; a plain one is triggered by each press.
        if (m_action->isCheckable())
            m_action->setChecked(on);
        else
            m_action->trigger();
    }
    // Emitted last, so receivers find the icon already switched and the action already set or
    // triggered.
    if (on)
        emit Activated();
    else
        emit Deactivated();
}

bool ActionButtonTwoState::event(QEvent *event)
{
    ActionButton::NameFromToolTip(*this, *event);
    return QPushButton::event(event);
}
