// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HtmlRadioButtonGroup.h"
#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"

#include <QFrame>
#include <QString>

#include <string>

class HtmlActionButton;
class QGridLayout;
class QTextEdit;

// Form shared by the menu pages: a framed title ("title" in "titleContainer")
// above a grid of large HTML buttons, at most one of them selected. Subclasses
// add the buttons and decide what a choice means. Owned by the wizard frame.
class MenuContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    MenuContent(NavigationContainer &container, const QString &titleFile, QWidget *parent = nullptr);

protected:
    // A button in the grid, its face loaded from `faceFile`, its activation and
    // deactivation connected to the two slots of this object; a failed
    // connection logs `failureText` as an error.
    HtmlActionButton *AddMenuButton(const QString &objectName, const QString &faceFile, int row, int column,
                                    const std::string &activatedSlot, const std::string &deactivatedSlot,
                                    const char *failureText);
    // Selecting a button labels the right button and lets the user continue.
    void Chosen(const std::string &rightLabel);

    QTextEdit *m_title = nullptr;
    QGridLayout *m_buttons = nullptr;
    HtmlRadioButtonGroup m_group;
};
