// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpTextEdit.h"

HelpTextEdit::HelpTextEdit(QWidget *parent) : QTextEdit(parent)
{
    // Lets the help travel through queued connections as well.
    qRegisterMetaType<HelpResources>("HelpResources");
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void HelpTextEdit::InsertHelp(HelpResources help)
{
    m_shown = help;
    setHtml(help.Html());
}
