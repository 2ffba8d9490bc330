// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QList>
#include <QObject>
#include <QPointer>

class HtmlActionButton;

// Makes a set of HtmlActionButtons mutually exclusive: activating one
// deactivates the others. It does not own the buttons; pages hold it by value.
class PANEKIT_EXPORT HtmlRadioButtonGroup : public QObject
{
    Q_OBJECT
public:
    explicit HtmlRadioButtonGroup(QObject *parent = nullptr);

    void AddButton(HtmlActionButton *button);
    void RemoveButton(HtmlActionButton *button);
    QList<HtmlActionButton *> Buttons() const;
    // The activated member, or null.
    HtmlActionButton *ActivatedButton() const;
    void DeactivateAll();

private slots:
    void OnMemberActivated();

private:
    QList<QPointer<HtmlActionButton>> m_buttons;
};
