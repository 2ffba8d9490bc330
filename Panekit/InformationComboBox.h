// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"
#include "InformationControlStyle.h"

#include <QComboBox>
#include <QString>

#include <string>

// Drop-down selector that shows its help in a registered help pane when
// hovered and reports index changes to a slot named by signature.
// Owned by its parent widget.
class PANEKIT_EXPORT InformationComboBox : public InformationControlStyle<QComboBox>
{
    Q_OBJECT
public:
    // `transparent`: start with a transparent background (see TransparentBackground).
    explicit InformationComboBox(bool transparent = false, QWidget *parent = nullptr);

    void AddItem(const QString &text);
    void AddItem(const std::string &text);
    void AddItem(const char *text);
    int CurrentIndex() const;
    void CurrentIndex(int index);

    // Connects currentIndexChanged(int) to receiver's slot, e.g. "ParameterChanged(int)".
    bool RegisterIndexChanged(QObject *receiver, const std::string &slot);
    bool UnregisterIndexChanged(QObject *receiver, const std::string &slot);

    void TransparentBackground(bool on = true);
};
