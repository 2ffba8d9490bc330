// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QIcon>
#include <QPushButton>

#include <string>

// Push button whose press is delivered to a slot named by signature. An icon-only
// button is named for screen readers by its tooltip. Owned by its parent widget.
class PANEKIT_EXPORT ActionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ActionButton(QWidget *parent = nullptr);

    bool RegisterActivated(QObject *receiver, const std::string &slot);
    bool UnregisterActivated(QObject *receiver, const std::string &slot);
    void Icon(const QIcon &icon);

    // For a button's event(): an icon-only `button` whose tooltip changed is named for
    // screen readers by it.
    static void NameFromToolTip(QPushButton &button, const QEvent &event);

signals:
    void Activated();

protected:
    bool event(QEvent *event) override;
};
