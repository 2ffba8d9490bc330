// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"
#include "InformationControlStyle.h"

#include <QLabel>

#include <string>

// Label that shows its help in a registered help pane when hovered.
// Owned by its parent widget.
class PANEKIT_EXPORT InformationLabel : public InformationControlStyle<QLabel>
{
    Q_OBJECT
public:
    explicit InformationLabel(QWidget *parent = nullptr);
    // `transparent`: no background of its own, so table row colours show through.
    InformationLabel(const std::string &text, bool transparent, QWidget *parent = nullptr);
    InformationLabel(const QString &text, bool transparent, QWidget *parent = nullptr);
    InformationLabel(const char *text, bool transparent, QWidget *parent = nullptr);

    void TransparentBackground(bool on = true);
};
