// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QIcon>
#include <QPointer>
#include <QPushButton>

#include <string>

class QAction;

// Toggle button with one icon per state: pressing it alternately activates and
// deactivates, keeping an optional checkable action in step. An icon-only button is
// named for screen readers by its tooltip. Owned by its parent.
class PANEKIT_EXPORT ActionButtonTwoState : public QPushButton
{
    Q_OBJECT
public:
    ActionButtonTwoState(const QIcon &deactivatedIcon, const QIcon &activatedIcon, QAction *action = nullptr,
                         QWidget *parent = nullptr);

    bool RegisterActivated(QObject *receiver, const std::string &slot);
    bool RegisterDeactivated(QObject *receiver, const std::string &slot);

    bool IsActivated() const { return isChecked(); }
    // Sets the state and emits the matching signal when it changes.
    void Activate();
    void Deactivate();

signals:
    void Activated();
    void Deactivated();

protected:
    bool event(QEvent *event) override;

private slots:
    void OnToggled(bool on);

private:
    QIcon m_deactivatedIcon;
    QIcon m_activatedIcon;
    QPointer<QAction> m_action;
};
