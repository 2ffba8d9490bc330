// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/MenuContent.h"

#include "FittedText.h"
#include "HtmlActionButton.h"
#include "frame/HtmlFile.h"
#include "PanekitLog.h"

#include <QGridLayout>
#include <QTextEdit>
#include <QVBoxLayout>

// Builds the menu form, a title above a button grid, and gives subclasses the steps to fill and
// use it. The constructor leaves the grid empty; AddMenuButton then places one connected button
// per call, and Chosen, called from a subclass's slot, opens the way forward. A title file that
// cannot be read leaves the title empty.
MenuContent::MenuContent(NavigationContainer &container, const QString &titleFile, QWidget *parent)
    : QFrame(parent), NavigationInterface(container)
{
    auto *layout = new QVBoxLayout(this);
    auto *titleContainer = new QFrame(this);
    titleContainer->setObjectName("titleContainer");
    auto *titleLayout = new QVBoxLayout(titleContainer);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new QTextEdit(titleContainer);
    m_title->setObjectName("title");
    m_title->setReadOnly(true);
    FittedText::Apply(m_title);
    titleLayout->addWidget(m_title);
    layout->addWidget(titleContainer);

    m_buttons = new QGridLayout();
    m_buttons->setSpacing(12);
    layout->addLayout(m_buttons);
    // Spare height goes below the buttons, not around the title.
    layout->addStretch(1);

    setStyleSheet("QFrame#titleContainer { border: 1px none red; } QTextEdit#title { border: 1px none red; }");
    QString text;
    if (HtmlFile::Read(titleFile, text))
        m_title->setHtml(text);
}

// Connects the button before loading its face and placing it. The button is not added to m_group
// here, so a caller that wants exclusive selection has to do that itself with the returned
// pointer.
HtmlActionButton *MenuContent::AddMenuButton(const QString &objectName, const QString &faceFile, int row, int column,
                                             const std::string &activatedSlot, const std::string &deactivatedSlot,
                                             const char *failureText)
{
    auto *button = new HtmlActionButton(this);
    button->setObjectName(objectName);
    // As tall as its face needs at any font size.
    FittedText::Apply(button, FittedText::Mode::atLeast);
    // A failed connection is only logged: the button still appears in the grid but does not call
    // that slot.
    if (!button->RegisterActivated(this, activatedSlot))
        TW_LOG(lcGui, logError, failureText);
    if (!button->RegisterDeactivated(this, deactivatedSlot))
        TW_LOG(lcGui, logError, failureText);
    button->LoadHtml(faceFile);
    m_buttons->addWidget(button, row, column);
    return button;
}

// Both calls go to the navigation side, not to this widget; nothing here disables the right button
// again when a choice is undone.
void MenuContent::Chosen(const std::string &rightLabel)
{
    RightLabel(rightLabel);
    RightEnabled(true);
}
