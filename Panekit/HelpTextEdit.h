// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"
#include "HelpResources.h"

#include <QTextEdit>

// Read-only pane that shows the help of the control under the mouse.
// Owned by its parent widget.
class PANEKIT_EXPORT HelpTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit HelpTextEdit(QWidget *parent = nullptr);

    HelpResources Shown() const { return m_shown; }

public slots:
    void InsertHelp(HelpResources help);

private:
    HelpResources m_shown;
};
